/*
 * Both helpers do nothing for a null button and otherwise change its click event or its tint
 * block.
 */
#include "framework/ui/ButtonEx.h"

#include <utility>

namespace Tolvan {

void ButtonEx::AddListnerOnClick(Engine::UI::Button* button, std::function<void()> onClick,
                                 bool bRemoveOtherListeners) {
    if (button == nullptr)
        return;
    // Removal comes first; done after the add, it would drop the new handler too.
    if (bRemoveOtherListeners)
        button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(onClick));
}

void ButtonEx::SetColor(Engine::UI::Button* button, Engine::Color c) {
    if (button == nullptr)
        return;
    Engine::UI::ColorBlock colors = button->colors();
    colors.normalColor = c;
    colors.highlightedColor = c;
    colors.pressedColor = c;
    colors.disabledColor = c;
    button->colors(colors);
}

} // namespace Tolvan
