#pragma once
// Binds a UI label to a text identifier (optionally inside a localised format) and re-renders it
// in the current language from its first frame on, and again after every language change. A
// label designed with an identifier as its text localises itself. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/StringLocalizer.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvan {

class UILocalizedText : public CachedBehaviour {
public:
    // Scene settings. The identifier: when empty at creation and not set from code, the label's
    // text. The label: the one on this object when not set.
    std::string m_textID;
    Engine::Ref<Engine::UI::Text> m_txtLocalized;
    // A format identifier: when set, the label shows its text with the identifier's text as {0}.
    std::string m_szFormat;
    // Remove every line break from the result.
    bool m_bRemoveNewLine = false;
    // Fit the label to its text after each change (UITextResize).
    bool m_bResize = false;

    // Sets the identifier from code and re-renders (at the first frame when not started yet).
    void SetTextID(std::string id);
    // Re-renders the label in the current language; nothing before the first frame.
    void OnLanguage(StringLocalizer::LANGUAGE language);
    // Empties identifier, format and label text, then fits the label when resizing.
    void Clear();

    const std::string& textID() const { return m_textID; }
    bool isStarted() const { return m_isStarted; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Render();
    void Resize();

    bool m_bSetText = false;
    bool m_isStarted = false;
    std::string m_fontOriginal; // the label font the label had in the scene
};

} // namespace Tolvan
