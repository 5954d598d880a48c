// The motion routines of TransformExtension.

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/routines/TransformExtension.h"

#include <cmath>
#include <optional>
#include <utility>

namespace Tolvan {

using Engine::Quaternion;
using Engine::Ref;
using Engine::Routine;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

double Now() {
    return Engine::Time::timeAsDouble();
}

// An Euler angle in degrees brought into -180..180.
float WrapAngle(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, -270 becomes 90, and 540 becomes 180 and stays.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f)
        wrapped -= 360.0f;
    else if (wrapped < -180.0f)
        wrapped += 360.0f;
    return wrapped;
}

template <class Value> Value LerpUnclamped(const Value& from, const Value& to, float t) {
    return from + (to - from) * t;
}

// The shape every linear motion shares. `destination()` answers the destination, or nothing once
// it is gone; `read` and `write` reach the property on the live target; `blend(start, dest, t)`
// answers the value at t in 0..1. The target is re-resolved at every step, so a target destroyed
// while it moves ends the routine instead of being written to.
template <class Target, class Read, class Write, class Destination, class Blend>
Routine CoBlendFor(Ref<Target> target, float duration, Read read, Write write, Destination destination,
                   Blend blend) {
    Target* live = target.Get();
    auto dest = destination();
    // Checked before the duration, so that even an immediate write has both a live target and a
    // destination.
    if (live == nullptr || !dest)
        co_return;
    if (duration <= 0.0f) {
        write(*live, *dest);
        co_return;
    }
    // Read once and kept: later steps blend from this value and not from the current one, so
    // rounding does not build up and the speed stays even for a fixed destination.
    const auto start = read(*live);
    const double startTime = Now();
    co_yield nullptr;
    for (;;) {
        live = target.Get();
        // Asked again at each step, so a followed destination bends the path. Moving from 0 toward
        // 10, a destination that has shifted to 20 by t = 0.5 gives 10 at that step.
        dest = destination();
        if (live == nullptr || !dest)
            co_return;
        // The times are subtracted as doubles before narrowing to float, which keeps short steps
        // exact late in a long game. With a duration of 2 and a start at 10, a reading of 10.5
        // gives t = 0.25.
        const float t = Engine::Mathf::Clamp01(static_cast<float>((Now() - startTime) / duration));
        if (t >= 1.0f) {
            // Writes the destination itself, since the blend at t = 1 can miss it by a rounding
            // error.
            write(*live, *dest);
            co_return;
        }
        write(*live, blend(start, *dest, t));
        co_yield nullptr;
    }
}

// Wraps a constant in the form CoBlendFor expects of a destination. The value is captured by copy
// because the routine runs on after the caller has returned, and the optional is never empty, so
// just the loss of the target can end such a motion early.
template <class Value> auto Fixed(Value value) {
    return [value] { return std::optional<Value>(value); };
}

Vector3 ReadPosition(const Transform& transform) {
    return transform.position();
}
void WritePosition(Transform& transform, Vector3 value) {
    transform.position(value);
}
Vector3 ReadScale(const Transform& transform) {
    return transform.localScale();
}
void WriteScale(Transform& transform, Vector3 value) {
    transform.localScale(value);
}

} // namespace

Routine TransformExtension::CoMoveTo(Ref<Transform> transform, Vector3 destination, float speed) {
    const Transform* live = transform.Get();
    if (live == nullptr)
        co_return;
    // Measured at the first step, from where the object stands then: a distance of 10 at speed 4
    // takes 2.5 seconds. Testing the speed first also avoids a division by zero.
    const float duration = speed > 0.0f ? Vector3::Distance(live->position(), destination) / speed : 0.0f;
    Routine move = CoMoveFor(transform, destination, duration);
    co_yield std::move(move);
}

Routine TransformExtension::CoMoveFor(Ref<Transform> transform, Vector3 destination, float duration) {
    return CoBlendFor(transform, duration, ReadPosition, WritePosition, Fixed(destination),
                      LerpUnclamped<Vector3>);
}

Routine TransformExtension::CoMoveFor(Ref<Transform> transform, Ref<Transform> destination, float duration,
                                      Vector3 offset) {
    // Captures copies, as the routine keeps calling this after CoMoveFor has returned. The empty
    // answer is what tells CoBlendFor that the destination is gone.
    auto followed = [destination, offset]() -> std::optional<Vector3> {
        if (const Transform* target = destination.Get())
            return target->position() + offset;
        return std::nullopt;
    };
    return CoBlendFor(transform, duration, ReadPosition, WritePosition, followed, LerpUnclamped<Vector3>);
}

Routine TransformExtension::CoJumpFor(Ref<Transform> transform, Vector3 destination, JumpData jumpData) {
    Transform* live = transform.Get();
    if (live == nullptr)
        co_return;
    const float duration = jumpData.duration();
    // Handled apart because the gravity and the sideways speed below divide by the duration.
    if (duration <= 0.0f) {
        live->position(destination);
        co_return;
    }
    const Vector3 start = live->position();
    const Vector2 distance = destination.xy() - start.xy();
    // The launch speed is power upward and whatever carries x across in time; the gravity is the
    // one that brings y down onto the destination at the same moment.
    const float gravity = 2.0f * (distance.y - duration * jumpData.power()) / (duration * duration);
    // For a distance of (6, 0), power 4 and duration 2, gravity is 2 * (0 - 8) / 4 = -4 and the
    // velocity (3, 4). At t = 1 the object is 3 across and 4 - 2 = 2 up; at t = 2 it is 6 across
    // and 8 - 8 = 0 up.
    const Vector2 velocity{distance.x / duration, jumpData.power()};
    const double startTime = Now();
    co_yield nullptr;
    for (;;) {
        live = transform.Get();
        if (live == nullptr)
            co_return;
        // Capped at the duration, so a late frame lands the object at the end of the arc instead
        // of carrying it beyond, and the test below ends the routine in that same step.
        const float t = std::min(duration, static_cast<float>(Now() - startTime));
        live->position(
            {start.x + velocity.x * t, start.y + velocity.y * t + gravity * 0.5f * t * t, start.z});
        if (t >= duration)
            co_return;
        co_yield nullptr;
    }
}

Routine TransformExtension::CoScaleFor(Ref<Transform> transform, float fScale, float duration) {
    return CoScaleFor(transform, Vector3{fScale, fScale, fScale}, duration);
}

Routine TransformExtension::CoScaleFor(Ref<Transform> transform, Vector3 destScale, float duration) {
    return CoBlendFor(transform, duration, ReadScale, WriteScale, Fixed(destScale), LerpUnclamped<Vector3>);
}

Routine TransformExtension::CoRotateFor(Ref<Transform> transform, Vector3 destRotation, float duration) {
    // Wraps the start angles and leaves destRotation as given, so the caller chooses the
    // direction: from 0, a destination of 270 turns 270 degrees forward, while -90 turns a quarter
    // back.
    auto readWrapped = [](const Transform& target) {
        const Vector3 angles = target.localEulerAngles();
        return Vector3{WrapAngle(angles.x), WrapAngle(angles.y), WrapAngle(angles.z)};
    };
    auto write = [](Transform& target, Vector3 angles) { target.localEulerAngles(angles); };
    return CoBlendFor(transform, duration, readWrapped, write, Fixed(destRotation), LerpUnclamped<Vector3>);
}

Routine TransformExtension::CoRotateFor(Ref<Transform> transform, Quaternion destRotation, float duration) {
    auto read = [](const Transform& target) { return target.localRotation(); };
    auto write = [](Transform& target, Quaternion rotation) { target.localRotation(rotation); };
    // Blends the rotation as a whole, so no angles need wrapping here, unlike in the Euler form.
    return CoBlendFor(transform, duration, read, write, Fixed(destRotation), Quaternion::Lerp);
}

Routine TransformExtension::CoSizingFor(Ref<Engine::UI::RectTransform> transform, Vector2 destSize,
                                        float duration) {
    auto read = [](const Engine::UI::RectTransform& target) { return target.sizeDelta(); };
    auto write = [](Engine::UI::RectTransform& target, Vector2 size) { target.sizeDelta(size); };
    // CoBlendFor touches the target through read and write alone, which lets the same loop drive a
    // RectTransform and a two-component value.
    return CoBlendFor(transform, duration, read, write, Fixed(destSize), LerpUnclamped<Vector2>);
}

} // namespace Tolvan
