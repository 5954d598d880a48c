#pragma once
// A button that switches the game to one language, shows that language's name and looks
// selected while it is the current one. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/StringLocalizer.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace Tolvan {

class UIButtonLanguage : public CachedBehaviour {
public:
    // Scene settings.
    StringLocalizer::LANGUAGE m_language = StringLocalizer::LANGUAGE::NONE;
    Engine::Ref<Engine::UI::Text> m_txtLanguage;    // shows the language's name (optional)
    Engine::Ref<Engine::UI::Image> m_imgBackground; // optional
    Engine::Color m_colSelected{0.0f, 0.0f, 1.0f, 1.0f};
    Engine::Color m_colNormal{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Ref<Engine::SceneObject> m_objSelected; // shown while selected (optional)

    // Switches to m_language; the button on this object calls it.
    void OnClick();
    // Shows the selection look for `language` being current.
    void OnChangedLanguage(StringLocalizer::LANGUAGE language);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Button> m_button;
    Engine::UI::ListenerId m_clickListener = 0;
};

} // namespace Tolvan
