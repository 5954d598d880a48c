/*
 * Supplies the arithmetic behind positions, turns, tints and bounds as small structs of floats
 * that are copied by value and share no state, so calls need no set order. Blends clamp their
 * parameter through Mathf, apart from the explicitly unclamped one. Quaternion builds on Vector3's
 * cross product and normalisation: LookRotation hands its degenerate case to FromToRotation, which
 * hands opposite directions to AngleAxis. Turning a vector, inverting and reading Euler angles
 * assume a unit quaternion. Comparison with == is exact per component, with no tolerance.
 */
#pragma once
// Value types of the engine's 2D/3D space: vectors, rotations, colours and rectangles.
// World units are arbitrary (the game uses one unit per field cell); angles are degrees unless
// a name says radians.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float, not the rounding step near 1: adding it to 1.0f changes
// nothing.
inline constexpr float Epsilon = 1.17549435e-38f;

// Expects min <= max. A NaN value fails both comparisons and is returned unchanged.
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
// Since t is clamped, the result stays between the ends: Lerp(2, 6, 0.25) is 3, and t = 2 still
// gives 6.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// A t outside 0..1 runs past the ends: LerpUnclamped(2, 6, 1.5) is 8.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// a and b are equal within a tolerance that scales with their size.
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, about 0.001 at 1000. Near zero it
    // shrinks to the tiny floor, so 1e-7 does not count as equal to 0. The floor also lets 0 equal
    // 0, because the comparison is strict.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Expects maxDelta >= 0; a negative one moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 0 towards 10 in steps of 3 the values
    // are 3, 6, 9, 10.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// t wrapped into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
} // namespace Mathf

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float argX, float argY) : x(argX), y(argY) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero for a (near) zero vector.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    // Keeps the direction and shortens the length to maxLength, which must not be negative because
    // the comparison squares it away. (3, 4) limited to 2 becomes (1.2, 1.6).
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Comparing squares saves the root for short vectors. A zero vector also leaves here, so
        // the division below has a non-zero length.
        if (sq <= maxLength * maxLength)
            return v;
        const float m = std::sqrt(sq);
        return {v.x / m * maxLength, v.y / m * maxLength};
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Signed angle in degrees from `from` to `to`, in (-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The cross product over the dot product gives the tangent, so the lengths cancel and
        // neither input needs normalising. Counter-clockwise is positive with y up: from (1, 0) to
        // (0, 1) is 90. A zero vector on either side gives an angle with no meaning.
        return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::Rad2Deg;
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float argX, float argY, float argZ = 0.0f) : x(argX), y(argY), z(argZ) {}
    // Implicit, so a Vector2 fits wherever a Vector3 is expected, with z = 0. The way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {} // NOLINT: implicit like the engine's vectors
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The fallback is an exact zero vector, and LookRotation compares against that to detect
    // degenerate directions.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The component-wise product (a scale applied to a point or to another scale).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Order matters: right x up is forward, and swapping the operands flips the sign. Parallel
    // vectors give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation. Euler angles are degrees, applied z, then x, then y (the engine's convention).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // The axis may have any length but must not be near zero, or the result is not a unit
    // quaternion. Half the angle goes in because applying a quaternion to a vector uses it twice:
    // 90 degrees about z is (0, 0, 0.7071, 0.7071).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 n = axis.normalized();
        const float half = degrees * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        // q = qy * qx * qz
        return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
               AngleAxis(zDegrees, Vector3::forward());
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const {
        // Sine of the x angle. Rounding can push it slightly past 1, where asin would return NaN,
        // hence the clamp.
        const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
        float ex, ey, ez;
        // Within about 0.26 degrees of x = +-90 the y and z turns share one axis and cannot be
        // told apart. x snaps to 90 with its sign, z becomes 0 and y takes the combined turn:
        // Euler(90, 30, 10) reads back as about (90, 20, 0).
        if (std::fabs(sinX) > 0.99999f) {
            ex = std::copysign(90.0f, sinX);
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
            ez = 0.0f;
        } else {
            ex = std::asin(sinX) * Mathf::Rad2Deg;
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
        }
        // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90
        // becomes 270.
        auto wrap = [](float a) {
            a = std::fmod(a, 360.0f);
            return a < 0.0f ? a + 360.0f : a;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives another rotation.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products, which holds for a unit quaternion. For
    // 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0); t * w adds (0, 1, 0) and the last
    // term takes away x, leaving (0, 1, 0).
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse at unit length.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    // q and -q describe the same rotation but compare unequal here.
    constexpr bool operator==(const Quaternion&) const = default;

    // For unit quaternions a negative value means b lies nearer to a when negated; Lerp uses that
    // sign.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit length; the identity for a (near) zero quaternion.
    Quaternion normalized() const {
        const float m = std::sqrt(Dot(*this, *this));
        return m > 1e-6f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }
    // Normalised linear blend from a (t = 0) to b (t = 1), t clamped to 0..1. Blends toward
    // whichever of b and -b (the same rotation) lies nearer a, so it turns the short way and
    // never passes through zero.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        t = Mathf::Clamp01(t);
        const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        // With unit inputs and the sign applied, the blend's length stays at about 0.707 or more,
        // so normalising does not fall back to the identity. The turning speed is not constant
        // over t, as it would be in a spherical blend.
        const Quaternion blend{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                               a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
        return blend.normalized();
    }
    // The rotation whose forward axis (+z) points along `forward` and whose up axis (+y) lies as
    // near `upwards` as it can. Identity for a zero `forward`; with `upwards` along `forward`
    // it turns +z onto `forward` the shortest way.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up()) {
        const Vector3 f = forward.normalized();
        if (f == Vector3::zero())
            return identity();
        // Up x forward gives right; the reverse order would mirror the basis. The result is zero
        // when `upwards` is zero or parallel to f, which leaves the roll undefined.
        Vector3 r = Vector3::Cross(upwards, f).normalized();
        if (r == Vector3::zero())
            return FromToRotation(Vector3::forward(), f);
        // Already unit length, since f and r are unit vectors at right angles.
        const Vector3 u = Vector3::Cross(f, r);
        // The rotation matrix has the columns r, u, f.
        const float trace = r.x + u.y + f.z;
        Quaternion q;
        // Each branch divides by s, four times one component of q, and picks a component that is
        // well away from zero. Here it is w: no rotation has trace 3, so s = 4 and w = 1.
        if (trace > 0.0f) {
            const float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
        } else if (r.x > u.y && r.x > f.z) {
            const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
            q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
        } else if (u.y > f.z) {
            // Looking along -z with +y up gives r = (-1, 0, 0), u = (0, 1, 0), f = (0, 0, -1). The
            // trace is -1, this branch is taken with s = 4, and q is (0, 1, 0, 0), half a turn
            // about y.
            const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
            q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
        } else {
            const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
            q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
        }
        return q.normalized();
    }
    // The shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        const Vector3 a = from.normalized();
        const Vector3 b = to.normalized();
        const float d = Vector3::Dot(a, b);
        // Close to opposite, both the cross product and 1 + d approach zero, so the formula at the
        // end would lose the axis.
        if (d < -0.999999f) {
            // Opposite: half a turn about any axis at right angles to `from`.
            Vector3 axis = Vector3::Cross(Vector3::right(), a);
            // The x axis is no help when `from` lies along it, so y replaces it. AngleAxis
            // normalises the axis.
            if (axis.sqrMagnitude() < 1e-6f)
                axis = Vector3::Cross(Vector3::up(), a);
            return AngleAxis(180.0f, axis);
        }
        const Vector3 c = Vector3::Cross(a, b);
        // The cross product with 1 + d is the wanted quaternion times a positive factor, so
        // normalising replaces any trigonometry. From +x to +y gives (0, 0, 1, 1), which becomes
        // 90 degrees about z. A zero input gives the identity.
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
    }
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour and does not clamp, so a factor above 1 can leave the
    // 0..1 range.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = Mathf::Clamp01(t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // Derived from the width, so changing x moves the rectangle without resizing it.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The minimum edges are inside and the maximum edges outside, so a point on the border of two
    // adjoining rectangles belongs to one of them. A zero or negative width or height contains
    // nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Engine
