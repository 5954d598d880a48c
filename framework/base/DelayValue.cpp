#include "framework/base/DelayValue.h"

#include <cmath>

namespace Tolvan {

std::int64_t DelayValue::LerpValue(std::int64_t iCurValue, std::int64_t iDestValue, float fStartTime, float fDuration,
                                   float currentTime) {
    if (iCurValue == iDestValue || fDuration <= 0.0f)
        return iDestValue;
    const float t = (currentTime - fStartTime) / fDuration;
    if (t >= 1.0f)
        return iDestValue;
    if (t <= 0.0f || std::isnan(t))
        return iCurValue;
    // The distance between the two ends is exact in unsigned 64 bits, and the step is added in
    // integers: going through a double would lose the low digits of large values (2^60 + 1 and
    // 2^60 + 101 are the same double). Only the step's share is taken in float.
    const bool bUp = iCurValue < iDestValue;
    const std::uint64_t start = static_cast<std::uint64_t>(iCurValue);
    const std::uint64_t dest = static_cast<std::uint64_t>(iDestValue);
    const std::uint64_t distance = bUp ? dest - start : start - dest;
    const float fStep = std::trunc(static_cast<float>(distance) * t);
    // A float distance may round up past the exact one; the step never passes the destination.
    constexpr float kTwo64 = 18446744073709551616.0f;
    std::uint64_t step = fStep >= kTwo64 ? distance : static_cast<std::uint64_t>(fStep);
    if (step > distance)
        step = distance;
    return static_cast<std::int64_t>(bUp ? start + step : start - step);
}

} // namespace Tolvan
