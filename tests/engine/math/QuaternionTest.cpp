/*
 * Checks quaternions mostly by the vectors they turn rather than by their components, since q and
 * -q are the same rotation. Each test builds a rotation, applies it to a basis vector and compares
 * the result within a small tolerance. Exact equality is kept for results expected to be the
 * identity itself.
 */
#include "engine/math/Math.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>

namespace {

using Engine::Quaternion;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    TestSupport::ExpectNear(actual, expected, 1e-5f);
}

float Length(const Quaternion& q) {
    return std::sqrt(Quaternion::Dot(q, q));
}

TEST(QuaternionTest, LookRotationTurnsForwardOntoTheDirectionWithUpAsNearAsItCan) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Forward and up must not be parallel here, or their cross product below is zero and names no
    // plane. Lengths vary on purpose, as in {2, 0, 0} with {0, 0, 5}.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, -1, 0}},     {{0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {0, 1, 0}},  {{0, -3, 0.5f}, {0, 0, -1}}, {{0, 0, -1}, {-1, 0, 0}},
        {{2, 0, 0}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Length(q), 1.0f, 1e-5f);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        // Up lies in the plane of forward and the wanted up, on the wanted up's side.
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0.0f, 1e-5f);
        // The cross product is the normal of the plane holding both inputs, so a zero dot puts up
        // in that plane.
        EXPECT_NEAR(Vector3::Dot(Vector3::Cross(c.forward, c.up).normalized(), up), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
}

TEST(QuaternionTest, LookRotationWithoutAUsableUpStillLooksAlongForward) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // With up parallel to forward the roll is undetermined, so only the forward direction is
    // checked.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3::forward(), {0, 1, 0});
    ExpectNear(Quaternion::LookRotation({0, -2, 0}, {0, 1, 0}) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3::forward(), {0, 0, -1});
}

TEST(QuaternionTest, LerpIsANormalisedBlendThatTakesTheShortWay) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::forward());
    EXPECT_EQ(Quaternion::Lerp(from, to, 0.0f), from);
    ExpectNear(Quaternion::Lerp(from, to, 1.0f) * Vector3::right(), {0, 1, 0});
    // A factor beyond 1 ends at the target instead of extrapolating.
    ExpectNear(Quaternion::Lerp(from, to, 7.0f) * Vector3::right(), {0, 1, 0});
    const Quaternion half = Quaternion::Lerp(from, to, 0.5f);
    EXPECT_NEAR(Length(half), 1.0f, 1e-6f);
    // Halfway, (0, 0, 0.354, 0.854) has length 0.924; normalised it is (0, 0, 0.383, 0.924),
    // exactly the 45 degree turn.
    ExpectNear(half * Vector3::right(), Quaternion::AngleAxis(45.0f, Vector3::forward()) * Vector3::right());

    // -to is the same rotation: the blend neither takes the long way round nor passes through zero.
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    ExpectNear(Quaternion::Lerp(from, negated, 0.5f) * Vector3::right(), half * Vector3::right());
    // A plain average of these two would be zero, which has no direction to normalise.
    const Quaternion still = Quaternion::Lerp(to, negated, 0.5f);
    EXPECT_NEAR(Length(still), 1.0f, 1e-6f);
    ExpectNear(still * Vector3::right(), {0, 1, 0});
}

} // namespace
