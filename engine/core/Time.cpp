/*
 * Keeps one process-wide set of clock values and exposes it through static accessors. Restart
 * takes the clock and its zero point; each BeginFrame then turns a new reading into a real step
 * and a capped, scaled game step, which the accessors return until the next frame. The realtime
 * readers call the clock itself, so they move on within a frame.
 */
#include "engine/core/Time.h"

#include "engine/core/TimeState.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace detail {

TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

void TimeState::Restart(std::function<double()> clockSource) {
    // These two settings outlive the reset below; timeScale and maximumDeltaTime go back to their
    // defaults.
    const int target = targetFrameRate;
    const int vsync = vSyncCount;
    *this = TimeState{};
    targetFrameRate = target;
    vSyncCount = vsync;
    clock = std::move(clockSource);
    startClock = lastClock = clock ? clock() : 0.0;
}

void TimeState::BeginFrame() {
    const double now = clock ? clock() : lastClock;
    // A clock that steps back gives a step of 0, so game time does not run backwards.
    unscaledDeltaTime = std::max(0.0, now - lastClock);
    lastClock = now;
    unscaledTime = now - startClock;
    // The cap applies to real seconds, before scaling: a 2 s stall at scale 0.5 with the default
    // cap adds about 0.167 s of game time, while unscaledDeltaTime still reports 2.
    deltaTime = std::min(unscaledDeltaTime, static_cast<double>(maximumDeltaTime)) * timeScale;
    time += deltaTime;
    ++frameCount;
}

} // namespace detail

using detail::TimeState;

float Time::time() { return static_cast<float>(TimeState::Get().time); }
double Time::timeAsDouble() { return TimeState::Get().time; }
float Time::deltaTime() { return static_cast<float>(TimeState::Get().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(TimeState::Get().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(TimeState::Get().unscaledTime); }
double Time::unscaledTimeAsDouble() { return TimeState::Get().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    const TimeState& state = TimeState::Get();
    // Without a clock the value sampled at the frame's start has to do.
    return state.clock ? state.clock() - state.startClock : state.unscaledTime;
}
float Time::timeScale() { return TimeState::Get().timeScale; }
void Time::timeScale(float value) {
    if (std::isfinite(value) && value >= 0.0f)
        TimeState::Get().timeScale = value;
}
float Time::maximumDeltaTime() { return TimeState::Get().maximumDeltaTime; }
void Time::maximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f)
        TimeState::Get().maximumDeltaTime = seconds;
}
int Time::frameCount() { return TimeState::Get().frameCount; }
int Time::targetFrameRate() { return TimeState::Get().targetFrameRate; }
void Time::targetFrameRate(int framesPerSecond) { TimeState::Get().targetFrameRate = framesPerSecond; }
int Time::vSyncCount() { return TimeState::Get().vSyncCount; }
void Time::vSyncCount(int count) { TimeState::Get().vSyncCount = std::max(0, count); }

} // namespace Engine
