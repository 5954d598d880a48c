#include "framework/base/DelayValue.h"

#include <algorithm>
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
    // The difference is taken in double so that far-apart values cannot overflow; the step is
    // kept between the two ends, which float rounding of a huge difference could overshoot.
    const float fDifference = static_cast<float>(static_cast<double>(iDestValue) - static_cast<double>(iCurValue));
    const double step = std::trunc(static_cast<double>(fDifference * t));
    const double value = static_cast<double>(iCurValue) + step;
    const double lo = static_cast<double>(std::min(iCurValue, iDestValue));
    const double hi = static_cast<double>(std::max(iCurValue, iDestValue));
    if (value <= lo)
        return std::min(iCurValue, iDestValue);
    if (value >= hi)
        return std::max(iCurValue, iDestValue);
    return static_cast<std::int64_t>(value);
}

} // namespace Tolvan
