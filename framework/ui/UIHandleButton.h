#pragma once
// A button and its label, filled together: the label bound to a localisation identifier and the
// button's click to a callback. Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Tolvan {

struct UIHandleButton {
    Engine::Ref<Engine::UI::Text> m_txtButton;
    Engine::Ref<Engine::UI::Button> m_btnOK;

    // Binds the label to `szButton` and adds `callback` to the button's click (each when present).
    void InitUIHandle(const std::string& szButton, std::function<void()> callback) const;
    // Empties the label and removes every click handler of the button.
    void ClearUIHandle() const;
};

} // namespace Tolvan
