#pragma once
// Fits a label to its text: the label takes its preferred size, and a background rectangle
// keeps the width margin it had around the label. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvan {

class UITextResize : public CachedBehaviour {
public:
    // Scene settings; both are the ones on this object when not set.
    Engine::Ref<Engine::UI::Text> m_text;
    Engine::Ref<Engine::UI::RectTransform> m_trResizeBackground;

    // Binds the missing rectangles; the label then overflows horizontally without best fit.
    void Initialize();
    // Sets the label's text, then fits it.
    void SetText(std::string text);
    // The label becomes its preferred width x height; the background the preferred width plus
    // the width it had beyond the label (its height stays).
    void UpdateSize();

protected:
    void Awake() override;
};

} // namespace Tolvan
