/*
 * Turns the first two touches of a frame into virtual calls, the first touch's before the
 * second's. Update keeps no state between frames and passes positions on unfiltered; a derived
 * class that wants the area limit has to call IsInInputArea itself.
 */
#include "framework/ui/TouchInputController.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace Tolvan {

namespace {

bool Ended(Engine::TouchPhase phase) {
    return phase == Engine::TouchPhase::Ended || phase == Engine::TouchPhase::Canceled;
}

} // namespace

bool TouchInputController::IsInInputArea(Engine::Vector2 pos) const {
    return pos.x >= m_minInputArea.x && pos.x <= m_maxInputArea.x && pos.y >= m_minInputArea.y &&
           pos.y <= m_maxInputArea.y;
}

void TouchInputController::Update() {
    const int count = std::min(Engine::Input::touchCount(), 2);
    if (count <= 0)
        return;
    const Engine::Touch first = Engine::Input::GetTouch(0);
    if (first.phase == Engine::TouchPhase::Began)
        OnInputPressed(first.position);
    else if (Ended(first.phase))
        OnInputReleased(first.position);
    else
        OnInputPressing(first.position);
    if (count < 2)
        return;
    const Engine::Touch second = Engine::Input::GetTouch(1);
    if (second.phase == Engine::TouchPhase::Began) {
        if (first.phase == Engine::TouchPhase::Began)
            OnInputPressed(second.position);
        else
            OnInputPressing(second.position);
    } else if (Ended(second.phase)) {
        // When the second finger lifts while the first is still held, only the first finger's
        // OnInputPressing is reported in that frame.
        if (Ended(first.phase))
            OnInputReleased(second.position);
    } else {
        OnInputPressing(second.position);
    }
}

} // namespace Tolvan
