/*
 * Passes a pointer click on to the listeners only while interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        m_onClick.Invoke();
}

} // namespace Engine::UI
