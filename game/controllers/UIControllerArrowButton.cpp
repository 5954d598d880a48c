/*
 * Press and release add and remove the button's direction on the current hero, if there is one.
 */
#include "game/controllers/UIControllerArrowButton.h"

namespace Zibber {

void UIControllerArrowButton::OnPointerDown(Engine::UI::PointerEventData&) {
    Player::ReqAddMove(m_eDirection);
}

void UIControllerArrowButton::OnPointerUp(Engine::UI::PointerEventData&) {
    Player::ReqDelMove(m_eDirection);
}

} // namespace Zibber
