/*
 * Runs an action on press, repeats it while the button is held, and calls a second action when
 * enough runs fall close together. Pointer triggers set or clear the pressing state, and
 * RepeatIfDue runs the action once m_fActionPointerDown, the next due time, has come. Successful
 * runs are recorded in m_lstPressTimes, which Update checks. Times are unscaled, so the game's
 * time scale does not affect them.
 */
#include "framework/ui/UIButtonPressing.h"

#include "framework/ui/EventTriggerExtensions.h"

#include "engine/core/Time.h"
#include "engine/ui/EventTrigger.h"

namespace Tolvan {

void UIButtonPressing::SetFastPressingAction(const EventEx::On<>& argFastAction, float argFastDuration,
                                             int argFastCount) {
    m_onFastPressingAction.Set(argFastAction);
    m_fFastPressingDuration = argFastDuration;
    m_iFastPressingCount = argFastCount;
}

void UIButtonPressing::Start() {
    auto* trigger = GetComponent<Engine::UI::EventTrigger>();
    if (trigger == nullptr)
        trigger = sceneObject()->AddComponent<Engine::UI::EventTrigger>();
    const Engine::Ref<UIButtonPressing> self(this);
    const auto pressed = [self] {
        if (UIButtonPressing* owner = self.Get())
            owner->OnButtonPressed();
    };
    const auto released = [self] {
        if (UIButtonPressing* owner = self.Get())
            owner->OnButtonReleased();
    };
    EventTriggerExtensions::AddTrigger(trigger, Engine::UI::EventTriggerType::PointerDown, pressed);
    EventTriggerExtensions::AddTrigger(trigger, Engine::UI::EventTriggerType::PointerUp, released);
    // Sliding off the button ends the hold too, and returning to it needs a new press.
    EventTriggerExtensions::AddTrigger(trigger, Engine::UI::EventTriggerType::PointerExit, released);
}

void UIButtonPressing::OnButtonPressed() {
    m_bPressing = true;
    m_fActionPointerDown = Engine::Time::unscaledTime();
    RepeatIfDue();
}

void UIButtonPressing::OnButtonReleased() { StopPressing(); }

// Resets the repeat count but keeps the recorded times, so separate quick taps can add up to a
// fast press.
void UIButtonPressing::StopPressing() {
    m_bPressing = false;
    m_fActionPointerDown = 0.0f;
    m_iActionCount = 0;
}

void UIButtonPressing::Update() {
    RepeatIfDue();
    const int count = m_iFastPressingCount;
    // With count 3 and duration 1, runs at 0.0, 0.4 and 0.9 span 0.9 and trigger the action.
    // Clearing the list first means the next trigger needs three new runs.
    if (count > 0 && static_cast<int>(m_lstPressTimes.size()) >= count &&
        m_lstPressTimes.back() - m_lstPressTimes.front() <= m_fFastPressingDuration) {
        m_lstPressTimes.clear();
        m_onFastPressingAction.Call();
    }
}

void UIButtonPressing::RepeatIfDue() {
    const float now = Engine::Time::unscaledTime();
    if (!m_bPressing || m_fActionPointerDown > now)
        return;
    if (m_onKeepPressingAction && m_onKeepPressingAction()) {
        // The action may have released the button (a popup it opened took the pointer).
        if (!m_bPressing)
            return;
        RecordAction(now);
        ++m_iActionCount;
        // Counted from now rather than from the missed due time, so a slow frame causes one run,
        // not a burst.
        m_fActionPointerDown = now + m_pressingAction.GetInterval(m_iActionCount, 1.0f);
    } else {
        StopPressing();
    }
}

void UIButtonPressing::RecordAction(float now) {
    const auto keep = static_cast<std::size_t>(m_iFastPressingCount > 0 ? m_iFastPressingCount : 0);
    if (keep == 0)
        return;
    // A loop, because SetFastPressingAction may have lowered the count since the last run.
    while (m_lstPressTimes.size() >= keep)
        m_lstPressTimes.erase(m_lstPressTimes.begin());
    m_lstPressTimes.push_back(now);
}

} // namespace Tolvan
