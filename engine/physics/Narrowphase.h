#pragma once
// Internal to engine/physics (tests may use it): exact overlap tests between trigger shapes in
// world space. Shapes are closed sets: shapes that touch exactly at an edge overlap.

#include "engine/math/Math.h"

namespace Engine::PhysicsDetail {

// A circle: centre and radius (world units, radius >= 0).
struct Circle {
    Vector2 center;
    float radius = 0.0f;
};

// A box: centre, half extents (world units, >= 0) and the cosine and sine of its rotation
// (counter-clockwise; cos 1, sin 0 for an axis-aligned box).
struct Box {
    Vector2 center;
    Vector2 half;
    float cos = 1.0f;
    float sin = 0.0f;

    bool axisAligned() const { return sin == 0.0f && (cos == 1.0f || cos == -1.0f); }
};

inline bool Overlap(const Circle& a, const Circle& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

inline bool Overlap(const Circle& c, const Box& b) {
    // The circle's centre in the box's frame, then the closest point of the box to it.
    const Vector2 d = c.center - b.center;
    const Vector2 local{d.x * b.cos + d.y * b.sin, -d.x * b.sin + d.y * b.cos};
    const Vector2 closest{Mathf::Clamp(local.x, -b.half.x, b.half.x), Mathf::Clamp(local.y, -b.half.y, b.half.y)};
    return (local - closest).sqrMagnitude() <= c.radius * c.radius;
}

inline bool Overlap(const Box& a, const Box& b) {
    const Vector2 d = b.center - a.center;
    if (a.axisAligned() && b.axisAligned()) {
        // A half turn leaves an axis-aligned box where it was.
        return std::fabs(d.x) <= a.half.x + b.half.x && std::fabs(d.y) <= a.half.y + b.half.y;
    }
    // Separating axes: the two axes of each box.
    const Vector2 axes[4] = {{a.cos, a.sin}, {-a.sin, a.cos}, {b.cos, b.sin}, {-b.sin, b.cos}};
    for (const Vector2& axis : axes) {
        const float ra = a.half.x * std::fabs(Vector2::Dot(axes[0], axis)) +
                         a.half.y * std::fabs(Vector2::Dot(axes[1], axis));
        const float rb = b.half.x * std::fabs(Vector2::Dot(axes[2], axis)) +
                         b.half.y * std::fabs(Vector2::Dot(axes[3], axis));
        if (std::fabs(Vector2::Dot(d, axis)) > ra + rb)
            return false;
    }
    return true;
}

} // namespace Engine::PhysicsDetail
