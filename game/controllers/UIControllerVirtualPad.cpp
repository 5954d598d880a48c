/*
 * Splits the stick vector into direction and optional speed: (0.3, 0.4) steers along (0.6, 0.8)
 * with a speed factor of 0.5.
 */
#include "game/controllers/UIControllerVirtualPad.h"

#include "game/hero/Player.h"

namespace Zibber {

void UIControllerVirtualPad::SetInput(Engine::Vector2 v) {
    const float speed = v.magnitude();
    if (m_fMinDistance > 0.0f && speed < m_fMinDistance)
        v = Engine::Vector2::zero();
    Player::SetMoveDirection(Engine::Vector3{v.x, v.y, 0.0f});
    if (m_bUseSpeed)
        Player::SetInputSpeed(speed);
    VirtualPad::SetInput(v);
}

} // namespace Zibber
