#pragma once
// Conversions between screen pixels and UI rectangles. A camera of nullptr stands for a
// screen-space overlay canvas, whose world units are screen pixels. Main thread only.

#include "engine/math/Math.h"

#include <array>

namespace Engine {
class Camera;
}

namespace Engine::UI {

class RectTransform;

class RectTransformUtility {
public:
    // The point of `rect`'s plane under `screenPoint`, seen through `camera` (nullptr: overlay).
    // False, leaving `world` unchanged, when the view runs parallel to the plane.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& world);
    // The same point in `rect`'s local space (relative to its pivot). False, leaving `local`
    // unchanged, when there is no such point.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& local);
    // Whether `screenPoint` falls inside `rect` (edges included).
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    // A world point in screen pixels (nullptr camera: the point's x and y).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The screen-pixel bounds of `rect`'s world corners.
    static Rect ScreenRect(RectTransform& rect, const Camera* camera);
    // The screen-pixel bounds of world corners (as GetWorldCorners gives them).
    static Rect ScreenRect(const std::array<Vector3, 4>& corners, const Camera* camera);
};

} // namespace Engine::UI
