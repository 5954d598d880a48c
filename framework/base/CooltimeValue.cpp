/*
 * Keeps the length and remaining time in shared observable values and reports progress through
 * replaceable handlers. Both updates end in the same subtraction, one taking its step from the
 * clock.
 */
#include "framework/base/CooltimeValue.h"

#include "engine/core/Time.h"
#include "framework/base/ElapsedTime.h"

#include <utility>

namespace Tolvan {

CooltimeValue::CooltimeValue()
    : m_fLength(std::make_shared<ObservableType::ObEncFloat>(0.0f)),
      m_fRemainTime(std::make_shared<ObservableType::ObEncFloat>(0.0f)) {}

float CooltimeValue::time() const { return Engine::Time::time(); }

void CooltimeValue::StartCool(float argLength, EventEx::On<float, float> argOnCooltime) {
    if (argLength <= 0.0f)
        return;
    m_fLength->Value(argLength);
    m_fRemainTime->Value(argLength);
    m_onCooltime = std::move(argOnCooltime);
    m_onCooltime.Invoke(argLength, argLength);
    onCooldownStarted.Call(*this);
}

// Takes the clock reading even when nothing is cooling, so regular calls keep idle time out of the
// next cool-down.
void CooltimeValue::UpdateCool() { UpdateCool(detail::TakeElapsed(m_fLastUpdateTime, time())); }

void CooltimeValue::UpdateCool(float argDeltaTime) {
    const float remain = m_fRemainTime->Value();
    if (argDeltaTime <= 0.0f || remain <= 0.0f)
        return;
    const float length = m_fLength->Value();
    const float left = remain - argDeltaTime;
    if (left > 0.0f) {
        m_fRemainTime->Value(left);
        m_onCooltime.Invoke(length, left);
        return;
    }
    // An overshoot is stored as 0: 0.5 left minus 0.8 gives -0.3. This precedes the callbacks, so
    // they see isCooldown() as false.
    m_fRemainTime->Value(0.0f);
    m_onCooltime.Invoke(length, 0.0f);
    onCooldownFinished.Call(*this);
}

} // namespace Tolvan
