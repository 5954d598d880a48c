/*
 * Reduces a screen size to one canvas scale: the stored constant, or the screen-to-reference
 * ratios of width and height combined by the match mode.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void CanvasScaler::scaleFactor(float value) {
    // NaN already fails the comparison; isfinite turns away infinity.
    if (value > 0.0f && std::isfinite(value))
        m_scaleFactor = value;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (m_scaleMode == ScaleMode::ConstantPixelSize)
        return m_scaleFactor;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || m_reference.x <= 0.0f || m_reference.y <= 0.0f)
        return 1.0f;
    const float byWidth = screenSize.x / m_reference.x;
    const float byHeight = screenSize.y / m_reference.y;
    switch (m_matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // With ratios 2 and 1 and a match of 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41,
    // where a plain average would give 1.5.
    const float logWeighted = Mathf::LerpUnclamped(std::log2(byWidth), std::log2(byHeight), m_match);
    return std::exp2(logWeighted);
}

} // namespace Engine::UI
