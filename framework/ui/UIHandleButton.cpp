/*
 * Fills and empties a button and its label as a pair, skipping whichever reference is unset.
 */
#include "framework/ui/UIHandleButton.h"

#include "framework/ui/TextEx.h"

#include <utility>

namespace Tolvan {

void UIHandleButton::InitUIHandle(const std::string& szButton, std::function<void()> callback) const {
    if (Engine::UI::Text* label = m_txtButton.Get())
        TextEx::SetLocalizedText(*label, szButton);
    // The callback joins those already there, so a second call without ClearUIHandle makes one
    // click run both.
    if (Engine::UI::Button* button = m_btnOK.Get())
        button->onClick().AddListener(std::move(callback));
}

void UIHandleButton::ClearUIHandle() const {
    if (Engine::UI::Text* label = m_txtButton.Get())
        TextEx::ClearText(*label);
    if (Engine::UI::Button* button = m_btnOK.Get())
        button->onClick().RemoveAllListeners();
}

} // namespace Tolvan
