#pragma once
// Click bindings and colours of buttons, from code. Main thread only.

#include "engine/math/Math.h"
#include "engine/ui/Button.h"

#include <functional>

namespace Tolvan {

class ButtonEx {
public:
    // Adds `onClick` to the button's click, first removing every other handler when asked;
    // nothing for a missing button.
    static void AddListnerOnClick(Engine::UI::Button* button, std::function<void()> onClick,
                                  bool bRemoveOtherListeners);
    // The normal, highlighted, pressed and disabled tints become `c`; the selected tint, the
    // multiplier and the fade stay.
    static void SetColor(Engine::UI::Button* button, Engine::Color c);
};

} // namespace Tolvan
