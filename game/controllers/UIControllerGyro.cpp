/*
 * While tilt is chosen, filters each accelerometer axis on its own and steers the hero with the
 * result.
 */
#include "game/controllers/UIControllerGyro.h"

#include "game/hero/Player.h"
#include "game/controllers/UIController.h"

#include "engine/input/Input.h"

#include <cmath>

namespace Zibber {

// Nothing is subtracted beyond the zone: with a range of 0.1, 0.12 stays 0.12.
float UIControllerGyro::GetInputRange(float value) const {
    return std::fabs(value) <= m_fSkipRange ? 0.0f : value;
}

void UIControllerGyro::Update() {
    if (UIController::controllerType().Value() != UIController::TYPE::GYRO)
        return;
    const Engine::Vector3 tilt = Engine::Input::acceleration();
    Player::SetMoveDirection(Engine::Vector3{GetInputRange(tilt.x), GetInputRange(tilt.y), 0.0f});
}

} // namespace Zibber
