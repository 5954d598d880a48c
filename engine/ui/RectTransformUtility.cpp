/*
 * Maps between screen pixels and the planes of UI rectangles. A screen point becomes a line that
 * is intersected with the rectangle's plane, then a local point, then an inside test, each step
 * building on the one before. The other direction projects world corners and takes their bounds.
 * The functions that take a RectTransform lay it out first, so the answers follow its current
 * anchors and not the last canvas pass.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& world) {
    rect.ApplyLayout();
    const Transform* own = rect.transform();
    // Without a camera, screen pixels already are world x and y, so the line starts at the point
    // itself and runs along z.
    Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    Vector3 direction = Vector3::forward();
    if (camera != nullptr) {
        origin = camera->ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0.0f});
        direction = camera->transform()->forward();
    }
    const Vector3 normal = own->rotation() * Vector3::forward();
    const float facing = Vector3::Dot(direction, normal);
    // The division below needs the line to cross the plane; a dot product this close to zero means
    // it runs along it.
    if (std::fabs(facing) < 1e-6f)
        return false;
    // Distance along the line to the plane. It may be negative: an overlay rectangle at z = -5 is
    // met at t = -5 and still counts.
    const float t = Vector3::Dot(own->position() - origin, normal) / facing;
    world = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    local = rect.transform()->InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    // The rectangle is relative to the pivot, as the local point is, so the two compare directly.
    // Layout was already applied by the conversion above.
    const Rect r = rect.rect();
    // A small tolerance keeps points on an edge inside despite rounding in the inverse transform.
    constexpr float slack = 1e-3f;
    return local.x >= r.xMin() - slack && local.x <= r.xMax() + slack && local.y >= r.yMin() - slack &&
           local.y <= r.yMax() + slack;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    // An overlay point needs no projection; its z is dropped.
    return camera != nullptr ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Rect RectTransformUtility::ScreenRect(RectTransform& rect, const Camera* camera) {
    return ScreenRect(rect.GetWorldCorners(), camera);
}

Rect RectTransformUtility::ScreenRect(const std::array<Vector3, 4>& corners, const Camera* camera) {
    // Starting from a real corner and not from zero keeps the origin out of the bounds.
    Vector2 lo = WorldToScreenPoint(camera, corners[0]);
    Vector2 hi = lo;
    for (const Vector3& corner : corners) {
        const Vector2 p = WorldToScreenPoint(camera, corner);
        // Taking the minimum and maximum over the corners also covers a rotated rectangle, whose
        // result is the upright box around it.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace Engine::UI
