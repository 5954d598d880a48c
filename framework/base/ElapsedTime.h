#pragma once
// Internal: the step shared by the timers that count the clock time between their updates.

namespace Tolvan::detail {

// Seconds from fLastUpdateTime to now; now becomes the last update time.
inline float TakeElapsed(float& fLastUpdateTime, float now) {
    const float elapsed = now - fLastUpdateTime;
    fLastUpdateTime = now;
    return elapsed;
}

} // namespace Tolvan::detail
