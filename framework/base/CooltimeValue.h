#pragma once
// A cool-down timer: started with a length, it counts its remaining time down as the owner
// updates it and says when it starts and finishes. Seconds of game time unless a derived class
// replaces the clock. Main thread only.

#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"

#include <memory>

namespace Tolvan {

class CooltimeValue {
public:
    // Raised with this timer after a cool-down starts, and once when it runs out.
    EventEx::Type<CooltimeValue&> onCooldownStarted;
    EventEx::Type<CooltimeValue&> onCooldownFinished;

    CooltimeValue();
    virtual ~CooltimeValue() = default;
    CooltimeValue(const CooltimeValue&) = delete;
    CooltimeValue& operator=(const CooltimeValue&) = delete;

    // Starts a cool-down of argLength seconds (ignored when argLength <= 0): argOnCooltime
    // replaces the progress handlers, is called with (argLength, argLength), then
    // onCooldownStarted is raised.
    void StartCool(float argLength, EventEx::On<float, float> argOnCooltime);
    // Counts down by the clock time passed since the previous call (since the clock's zero for
    // the first call).
    void UpdateCool();
    // Counts down by argDeltaTime seconds: nothing when it is <= 0 or nothing remains; calls the
    // progress handlers with (length, remaining) and, when it runs out, raises onCooldownFinished.
    void UpdateCool(float argDeltaTime);

    // Whether time remains.
    bool isCooldown() const { return m_fRemainTime->Value() > 0.0f; }
    // The length of the last cool-down and the seconds left of it; shared, observers may watch.
    const std::shared_ptr<ObservableType::ObEncFloat>& length() const { return m_fLength; }
    const std::shared_ptr<ObservableType::ObEncFloat>& remainTime() const { return m_fRemainTime; }
    // The clock UpdateCool() reads: game time in seconds.
    virtual float time() const;

protected:
    std::shared_ptr<ObservableType::ObEncFloat> m_fLength;
    std::shared_ptr<ObservableType::ObEncFloat> m_fRemainTime;
    float m_fLastUpdateTime = 0.0f; // seconds on time()'s clock
    EventEx::On<float, float> m_onCooltime; // (length, remaining) handlers of the current cool-down
};

} // namespace Tolvan
