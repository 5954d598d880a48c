/*
 * Turns pointer events into button events and at most one swipe event per drag. Presses and clicks
 * are passed straight on, while OnDrag measures from the press position and raises the first
 * direction past the threshold. OnBeginDrag clears m_bEventInvoked and OnDrag sets it, which keeps
 * the rest of that drag silent.
 */
#include "framework/ui/UIGestureMenu.h"

#include "framework/diagnostics/DebugEmpty.h"

#include "engine/device/Screen.h"

#include <cmath>

namespace Tolvan {

void UIGestureMenu::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    DebugEmpty::LogFormat("OnPointerDown({0})", eventData.pointerId);
    m_eventBtnDown.Invoke();
}

void UIGestureMenu::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    DebugEmpty::LogFormat("OnPointerUp({0})", eventData.pointerId);
}

void UIGestureMenu::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    DebugEmpty::LogFormat("OnPointerClick({0})", eventData.pointerId);
    m_eventBtnClick.Invoke();
}

void UIGestureMenu::OnBeginDrag(Engine::UI::PointerEventData& eventData) {
    DebugEmpty::LogFormat("OnBeginDrag({0})", eventData.pointerId);
    m_bEventInvoked = false;
}

void UIGestureMenu::OnDrag(Engine::UI::PointerEventData& eventData) {
    const auto height = static_cast<float>(Engine::Screen::height());
    // A height of zero or less would spoil the divisions below, so nothing is raised.
    if (m_bEventInvoked || height <= 0.0f)
        return;
    float dx = eventData.position.x - eventData.pressPosition.x;
    float dy = eventData.position.y - eventData.pressPosition.y;
    if (m_bInverse) {
        dx = -dx;
        dy = -dy;
    }
    const Engine::UI::UIEvent<>* event = nullptr;
    const char* name = nullptr;
    // Equal movement on both axes counts as horizontal. With height 1000, threshold 0.1 and, after
    // any inversion, dy = 150 and dx = 40, the ratio 0.15 raises up.
    if (std::abs(dy) > std::abs(dx)) {
        if (dy / height > m_fThreshold) {
            event = &m_eventUp;
            name = "eventUp";
        } else if (dy / height < -m_fThreshold) {
            event = &m_eventDown;
            name = "eventDown";
        }
    } else if (dx / height > m_fThreshold) {
        event = &m_eventRight;
        name = "eventRight";
    } else if (dx / height < -m_fThreshold) {
        event = &m_eventLeft;
        name = "eventLeft";
    }
    if (event == nullptr)
        return;
    // Set before the handlers run, so eventInvoked() already reads true inside them.
    m_bEventInvoked = true;
    DebugEmpty::LogFormat("OnEndDrag({0}) - {1}", eventData.pointerId, name);
    event->Invoke();
}

} // namespace Tolvan
