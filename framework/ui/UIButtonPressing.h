#pragma once
// Hold-to-repeat on a button: pressing runs the action at once, holding repeats it at intervals
// that shorten the longer it is held, and releasing or leaving the button stops it. A few actions
// in quick succession (taps or repeats) also raise a fast-press event. Times are real time, so a
// paused game (a popup open) does not hold the repeats. Main thread only.

#include "framework/base/PressingAction.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include <functional>
#include <vector>

namespace Tolvan {

class UIButtonPressing : public CachedBehaviour {
public:
    static constexpr float DEFAULT_FAST_PRESS_DURATION = 2.0f;
    static constexpr int DEFAULT_FAST_PRESS_COUNT = 3;

    // The repeat intervals by repeat count (scene setting).
    PressingAction m_pressingAction = PressingAction::Default();
    // Seconds within which m_iFastPressingCount actions raise the fast-press event.
    float m_fFastPressingDuration = DEFAULT_FAST_PRESS_DURATION;
    int m_iFastPressingCount = DEFAULT_FAST_PRESS_COUNT;
    // Raised once per run of quick actions.
    EventEx::Type<> m_onFastPressingAction;

    // The repeated action; it answers whether holding should go on.
    void SetKeepPressingAction(std::function<bool()> argKeepAction) { m_onKeepPressingAction = std::move(argKeepAction); }
    void SetFastPressingAction(const EventEx::On<>& argFastAction, float argFastDuration, int argFastCount);

    // A press: the action runs now, then repeats while held.
    void OnButtonPressed();
    // Release or leave: the repeats stop.
    void OnButtonReleased();

    bool isPressing() const { return m_bPressing; }
    // Repeats so far in this press.
    int actionCount() const { return m_iActionCount; }
    // Real time of the next repeat.
    float nextActionTime() const { return m_fActionPointerDown; }

protected:
    // Binds pointer down, up and leave of the object's event trigger (added when missing).
    void Start() override;
    void Update() override;

private:
    void RepeatIfDue();
    void RecordAction(float now);
    void StopPressing();

    std::function<bool()> m_onKeepPressingAction;
    float m_fActionPointerDown = 0.0f;
    int m_iActionCount = 0;
    // Held: the next time alone cannot tell, as a press at real time 0 is due at 0.
    bool m_bPressing = false;
    std::vector<float> m_lstPressTimes;
};

} // namespace Tolvan
