#pragma once
// Makes a component's method the only click handler of a button, skipped once the component has
// been torn down (the button may outlive it).

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Tolvan {

template <auto Action, class T>
void BindOnlyClick(Engine::UI::Button* button, T* owner) {
    if (button == nullptr)
        return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([self = Engine::Ref<T>(owner)] {
        if (T* live = self.Get())
            (live->*Action)();
    });
}

} // namespace Tolvan
