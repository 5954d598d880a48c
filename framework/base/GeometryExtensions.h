#pragma once
// Copy-and-change helpers on vectors and rectangles. Everything takes and returns values; world
// units are the engine's, angles degrees.

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Tolvan {

namespace Vector3Extensions {
// A copy with one component replaced.
constexpr Engine::Vector3 NewSetX(Engine::Vector3 source, float x) { return {x, source.y, source.z}; }
constexpr Engine::Vector3 NewSetY(Engine::Vector3 source, float y) { return {source.x, y, source.z}; }
constexpr Engine::Vector3 NewSetZ(Engine::Vector3 source, float z) { return {source.x, source.y, z}; }
// A copy with a value added to one component.
constexpr Engine::Vector3 NewAddX(Engine::Vector3 source, float x) { return {source.x + x, source.y, source.z}; }
constexpr Engine::Vector3 NewAddY(Engine::Vector3 source, float y) { return {source.x, source.y + y, source.z}; }
constexpr Engine::Vector3 NewAddZ(Engine::Vector3 source, float z) { return {source.x, source.y, source.z + z}; }
// Every component (degrees) brought into -180 .. 180 as FloatExtensions::MakeMinAngle does.
Engine::Vector3 MakeMinAngle(Engine::Vector3 source);
} // namespace Vector3Extensions

namespace RectExtensions {
// The rectangle spanned by two corners, given in either order.
inline Engine::Rect GetRect(Engine::Vector2 argBottomLeft, Engine::Vector2 argTopRight) {
    const float xMin = std::min(argBottomLeft.x, argTopRight.x);
    const float yMin = std::min(argBottomLeft.y, argTopRight.y);
    return {xMin, yMin, std::fabs(argTopRight.x - argBottomLeft.x), std::fabs(argTopRight.y - argBottomLeft.y)};
}
// The square of side argSize centred on argCenter.
constexpr Engine::Rect GetRect(Engine::Vector2 argCenter, float argSize) {
    return {argCenter.x - argSize * 0.5f, argCenter.y - argSize * 0.5f, argSize, argSize};
}
// The world rectangle of a UI rectangle from its first (bottom-left) and third (top-right) world
// corners; the zero rectangle for an absent one. UIRect is any type with
// GetWorldCorners(Engine::Vector3 (&)[4]) const. Borrows source for the call.
template <class UIRect>
Engine::Rect GetWorldRect(const UIRect* source) {
    if (source == nullptr)
        return {};
    Engine::Vector3 corners[4];
    source->GetWorldCorners(corners);
    return GetRect(corners[0].xy(), corners[2].xy());
}
// The smallest rectangle holding both.
inline Engine::Rect Extends(Engine::Rect source, Engine::Rect argOther) {
    const float xMin = std::min(source.xMin(), argOther.xMin());
    const float yMin = std::min(source.yMin(), argOther.yMin());
    const float xMax = std::max(source.xMax(), argOther.xMax());
    const float yMax = std::max(source.yMax(), argOther.yMax());
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}
// Grown on its minimum side only: the minimum corner moves down by argSize and the size grows
// by the same amount, so the maximum corner stays.
constexpr Engine::Rect Extends(Engine::Rect source, Engine::Vector2 argSize) {
    return {source.x - argSize.x, source.y - argSize.y, source.width + argSize.x, source.height + argSize.y};
}
constexpr Engine::Rect Extends(Engine::Rect source, float argSize) {
    return Extends(source, Engine::Vector2{argSize, argSize});
}
} // namespace RectExtensions

} // namespace Tolvan
