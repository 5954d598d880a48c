/*
 * Steps move, jump, rotate, scale and sizing motions through fixed frames and compares the
 * transform with values that follow from start, destination and duration. The TransformExtension
 * routines are started on a host component: their first step runs inside Start, and Frames
 * supplies the later ones. At 0.125 s per frame a one-second motion takes eight frames and is
 * halfway after four. MoveBehaviour is driven directly instead, since it runs its own motions and
 * calls finish handlers. The last test covers layer and child operations, which need no routine.
 */
#include "RoutinesFixture.h"
#include "support/VectorNear.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/routines/MoveBehaviour.h"
#include "framework/routines/TransformExtension.h"

namespace RoutinesTest {
namespace {

using Engine::Quaternion;
using Engine::Routine;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::ExpectNear;
using Tolvan::JumpData;
using Tolvan::MoveBehaviour;
using Tolvan::TransformExtension;

// Runs the routines of its tests; frames step them after Update.
class Host : public Engine::Behaviour {};

// Gives each test a host to run routines and a separate object to be moved, so destroying the
// mover leaves the host running and the routine must notice the loss by itself.
class MotionTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        host = SceneObject::Create("Host")->AddComponent<Host>();
        mover = SceneObject::Create("Mover")->transform();
    }
    // Starts the routine; true while it still runs.
    bool Start(Routine routine) { return static_cast<bool>(handle = host->StartRoutine(std::move(routine))); }
    // Reports on the routine of the latest Start only, because each Start overwrites the handle.
    bool running() const { return host->IsRoutineRunning(handle); }

    Host* host = nullptr;
    Transform* mover = nullptr;
    Engine::RoutineHandle handle;
};

TEST_F(MotionTest, MoveForIsLinearOverItsDurationAndLandsExactly) {
    mover->position({1, 1, 1});
    ASSERT_TRUE(Start(TransformExtension::CoMoveFor(mover, Vector3{3, 5, -1}, 1.0f)));
    EXPECT_EQ(mover->position(), (Vector3{1, 1, 1})) << "nothing moves in the first step";
    // One frame is an eighth of the way: x goes from 1 to 1 + 2/8 = 1.25, y to 1 + 4/8 = 1.5 and z
    // to 1 - 2/8 = 0.75.
    Frames(1);
    ExpectNear(mover->position(), {1.25f, 1.5f, 0.75f});
    Frames(3);
    ExpectNear(mover->position(), {2, 3, 0}); // half a second: the midpoint
    Frames(3);
    EXPECT_TRUE(running());
    Frames(1);
    // The end is compared exactly, not within a tolerance: the last step must set the destination
    // itself rather than a rounded interpolation.
    EXPECT_EQ(mover->position(), (Vector3{3, 5, -1}));
    EXPECT_FALSE(running());

    // A duration of 0 or less sets the destination at once.
    for (float duration : {0.0f, -2.0f}) {
        // False from Start means that the routine ended within its first step, before any frame
        // ran.
        EXPECT_FALSE(Start(TransformExtension::CoMoveFor(mover, Vector3{7, 7, 7}, duration)));
        EXPECT_EQ(mover->position(), (Vector3{7, 7, 7}));
        // Moving back to the origin keeps the second duration from passing on the position left by
        // the first.
        mover->position({});
    }
}

TEST_F(MotionTest, MotionFreezesWithGameTime) {
    ASSERT_TRUE(Start(TransformExtension::CoMoveFor(mover, Vector3{4, 0, 0}, 1.0f)));
    Frames(2);
    Engine::Time::timeScale(0.0f);
    Frames(10);
    // Two of eight frames cover a quarter of the distance, 4 / 4 = 1; the ten frames at time scale
    // 0 add nothing.
    ExpectNear(mover->position(), {1, 0, 0});
    Engine::Time::timeScale(1.0f);
    Frames(6);
    EXPECT_EQ(mover->position(), (Vector3{4, 0, 0}));
}

TEST_F(MotionTest, MoveToDerivesTheDurationFromTheSpeed) {
    // A distance of 4 at speed 2 takes 2 s, or sixteen frames, so eight frames reach the midpoint.
    ASSERT_TRUE(Start(TransformExtension::CoMoveTo(mover, Vector3{0, 4, 0}, 2.0f)));
    Frames(8);
    ExpectNear(mover->position(), {0, 2, 0});
    Frames(8);
    EXPECT_EQ(mover->position(), (Vector3{0, 4, 0}));
    EXPECT_FALSE(running());

    EXPECT_FALSE(Start(TransformExtension::CoMoveTo(mover, Vector3{9, 9, 0}, 0.0f)))
        << "speed 0 jumps at once";
    EXPECT_EQ(mover->position(), (Vector3{9, 9, 0}));
}

TEST_F(MotionTest, MoveForAFollowsAMovingTargetAndEndsWhenItIsGone) {
    Transform* target = SceneObject::Create("Target")->transform();
    target->position({4, 0, 0});
    // The offset is added to the target's position: the destination is (4, 2, 0) at first, and (8,
    // 2, 0) once the target has moved.
    ASSERT_TRUE(Start(TransformExtension::CoMoveFor(mover, target, 1.0f, Vector3{0, 2, 0})));
    Frames(4);
    ExpectNear(mover->position(), {2, 1, 0});
    target->position({8, 0, 0});
    Frames(4);
    EXPECT_EQ(mover->position(), (Vector3{8, 2, 0})) << "the target's position is read at every step";

    ASSERT_TRUE(Start(TransformExtension::CoMoveFor(mover, target, 1.0f)));
    Engine::Destroy(target->sceneObject());
    Frames(1); // torn down at the end of this frame
    // The position is taken after the teardown frame because the mover may still advance during
    // it; from then on it must stay put.
    const Vector3 stopped = mover->position();
    Frames(2);
    EXPECT_EQ(mover->position(), stopped);
    EXPECT_FALSE(running());

    // The missing target takes precedence over the zero duration, which would otherwise set a
    // position at once.
    EXPECT_FALSE(Start(TransformExtension::CoMoveFor(mover, nullptr, 0.0f))) << "no destination: no effect";
    EXPECT_EQ(mover->position(), stopped);
}

TEST_F(MotionTest, AbsentOrDestroyedTransformsEndTheMotionWithoutEffect) {
    // A null transform ends each routine in its first step, so Start returns false despite the
    // positive durations.
    EXPECT_FALSE(Start(TransformExtension::CoMoveFor(nullptr, Vector3{1, 1, 1}, 1.0f)));
    EXPECT_FALSE(Start(TransformExtension::CoJumpFor(nullptr, Vector3{1, 1, 1}, JumpData(5, 1))));
    EXPECT_FALSE(Start(TransformExtension::CoMoveTo(nullptr, Vector3{1, 1, 1}, 1.0f)));
    EXPECT_FALSE(Start(TransformExtension::CoSizingFor(nullptr, Vector2{1, 1}, 1.0f)));

    ASSERT_TRUE(Start(TransformExtension::CoScaleFor(mover, 3.0f, 1.0f)));
    Engine::Destroy(mover->sceneObject());
    Frames(2); // the frame after the teardown finds the transform gone
    EXPECT_FALSE(running());
    EXPECT_TRUE(Failures().empty());
}

// The vertical acceleration is derived so that the arc meets the destination on time: 2 * (height
// difference - initial speed * duration) / duration squared. Here that is 2 * (0 - 5 * 1) / 1 =
// -10.
TEST_F(MotionTest, JumpFollowsAThrowArcThatLandsOnTheDestination) {
    mover->position({0, 0, 3});
    ASSERT_TRUE(Start(TransformExtension::CoJumpFor(mover, Vector3{2, 0, 9}, JumpData(5.0f, 1.0f))));
    float highest = 0.0f;
    float highestAt = 0.0f;
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        // The peak at 0.5 s falls exactly on frame 4, so sampling once per frame finds the true
        // maximum.
        if (mover->position().y > highest) {
            highest = mover->position().y;
            highestAt = frame * 0.125f;
        }
        EXPECT_EQ(mover->position().z, 3.0f) << "z stays the start's";
    }
    EXPECT_FLOAT_EQ(highest, 1.25f) << "gravity -10: the peak is 5 * 0.5 - 5 * 0.25";
    EXPECT_FLOAT_EQ(highestAt, 0.5f);
    ExpectNear(mover->position(), {2, 0, 3}, 1e-5f);
    EXPECT_FALSE(running());

    // Onto a higher destination, the arc still lands there.
    ASSERT_TRUE(Start(TransformExtension::CoJumpFor(mover, Vector3{-2, 3, 0}, JumpData(1.0f, 0.5f))));
    Frames(2);
    ExpectNear(mover->position(), {0, 0.875f, 3}, 1e-5f); // g = 20, v = (-8, 1), at t = 0.25
    Frames(2);
    ExpectNear(mover->position(), {-2, 3, 3}, 1e-5f);

    // With no duration the object is put on the destination in full, z included, whereas a timed
    // jump keeps the z it started with.
    EXPECT_FALSE(Start(TransformExtension::CoJumpFor(mover, Vector3{5, 5, 5}, JumpData(1.0f, 0.0f))));
    EXPECT_EQ(mover->position(), (Vector3{5, 5, 5}));
}

TEST_F(MotionTest, RotateForWithEulerAnglesTakesTheStartInMinus180To180) {
    mover->localEulerAngles({0, 0, 270});
    ASSERT_TRUE(Start(TransformExtension::CoRotateFor(mover, Vector3{0, 0, 0}, 1.0f)));
    Frames(4);
    // The start of 270 is read as -90, so halfway is -45, which reads back as 315. Unwrapped,
    // halfway would be 135.
    EXPECT_NEAR(mover->localEulerAngles().z, 315.0f, 1e-3f) << "halfway from -90 to 0, not from 270 to 0";
    Frames(4);
    EXPECT_NEAR(mover->localEulerAngles().z, 0.0f, 1e-3f);

    mover->localEulerAngles({0, 90, 0});
    // The destination is used as given. Wrapping 270 to -90 as well would put the halfway point at
    // 0 instead of 180.
    ASSERT_TRUE(Start(TransformExtension::CoRotateFor(mover, Vector3{0, 270, 0}, 1.0f)));
    Frames(4);
    EXPECT_NEAR(mover->localEulerAngles().y, 180.0f, 1e-3f) << "90 up to 270 is not wrapped";
}

TEST_F(MotionTest, RotateForWithARotationBlendsNormalised) {
    const Quaternion dest = Quaternion::AngleAxis(90.0f, Vector3::forward());
    ASSERT_TRUE(Start(TransformExtension::CoRotateFor(mover, dest, 1.0f)));
    // Halfway is where a normalised linear blend and a constant-speed rotation agree, so exactly
    // 45 degrees can be expected. At other fractions the two may differ slightly.
    Frames(4);
    ExpectNear(mover->localRotation() * Vector3::right(),
               Quaternion::AngleAxis(45.0f, Vector3::forward()) * Vector3::right());
    Frames(4);
    EXPECT_EQ(mover->localRotation(), dest);
}

TEST_F(MotionTest, ScaleAndSizingAreLinearPerComponent) {
    ASSERT_TRUE(Start(TransformExtension::CoScaleFor(mover, Vector3{3, 1, 5}, 0.5f)));
    Frames(2);
    ExpectNear(mover->localScale(), {2, 1, 3});
    Frames(2);
    EXPECT_EQ(mover->localScale(), (Vector3{3, 1, 5}));
    // A single number scales all three axes alike.
    EXPECT_FALSE(Start(TransformExtension::CoScaleFor(mover, 2.0f, 0.0f)));
    EXPECT_EQ(mover->localScale(), (Vector3{2, 2, 2}));

    auto* rect = Engine::UI::CreateUIObject("Panel")->GetComponent<Engine::UI::RectTransform>();
    ASSERT_NE(rect, nullptr);
    rect->sizeDelta({100, 50});
    ASSERT_TRUE(Start(TransformExtension::CoSizingFor(rect, Vector2{200, 10}, 1.0f)));
    Frames(4);
    // Each component moves by itself: 100 to 200 is at 150, while 50 to 10 is at 30.
    EXPECT_EQ(rect->sizeDelta(), (Vector2{150, 30}));
    Frames(4);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{200, 10}));
}

TEST_F(MotionTest, MoveForWhileMovingFinishesTheFirstMoveAndStartsFromWhereTheObjectStands) {
    auto* move = mover->sceneObject()->AddComponent<MoveBehaviour>();
    int firstFinished = 0;
    int secondFinished = 0;
    move->MoveFor(Vector3{8, 0, 0}, 1.0f, [&] { ++firstFinished; });
    EXPECT_TRUE(move->isMoving());
    Frames(4);
    ExpectNear(mover->position(), {4, 0, 0});
    // The second call ends the first move, runs its finish handler before returning and leaves the
    // object at (4, 0, 0) instead of jumping to (8, 0, 0).
    move->MoveFor(Vector3{4, 4, 0}, 1.0f, [&] { ++secondFinished; });
    EXPECT_EQ(firstFinished, 1);
    Frames(4);
    ExpectNear(mover->position(), {4, 2, 0});
    Frames(4);
    EXPECT_EQ(mover->position(), (Vector3{4, 4, 0}));
    EXPECT_EQ(secondFinished, 1);
    EXPECT_FALSE(move->isMoving());
    // Still 1: the interrupted move must not report its end again when its original duration runs
    // out.
    EXPECT_EQ(firstFinished, 1);

    // Each kind of motion has its own runner, and a stop skips the finish handler.
    int scaled = 0;
    move->MoveFor(Vector3{0, 0, 0}, 1.0f, [&] { ++firstFinished; });
    move->ScaleFor(2.0f, 0.5f, [&] { ++scaled; });
    move->RotateFor(Vector3{0, 0, 90}, 0.5f);
    // Half a second completes the scale and the rotation but only half of the move, so the three
    // must be running side by side.
    Frames(4);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(mover->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(mover->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(move->isMoving());
    move->StopMove();
    EXPECT_FALSE(move->isMoving());
    // The stopped move's handler would have raised this to 2.
    EXPECT_EQ(firstFinished, 1);
    // Three moves, one scale and one rotation leave three runners, so repeated moves share theirs.
    EXPECT_EQ(mover->sceneObject()->GetComponents<Tolvan::RoutineBehaviour>().size(), 3u);

    // Stopping leaves the object where it was, halfway from (4, 4, 0) to the origin.
    ExpectNear(mover->position(), {2, 2, 0});
    move->MoveFor(mover, Vector3{1, 0, 0}, 0.0f); // its own position plus the offset
    ExpectNear(mover->position(), {3, 2, 0});
}

TEST_F(MotionTest, LayersAndChildren) {
    Transform* root = mover;
    Transform* child = SceneObject::Create("Child", root)->transform();
    Transform* grandchild = SceneObject::Create("Grandchild", child)->transform();
    TransformExtension::SetChildLayer(root, 5);
    // SetChildLayer changes the descendants at every depth shown but leaves the root's own layer
    // alone; SetLayerRecursively includes the root.
    EXPECT_EQ(root->sceneObject()->layer(), 0);
    EXPECT_EQ(child->sceneObject()->layer(), 5);
    EXPECT_EQ(grandchild->sceneObject()->layer(), 5);
    TransformExtension::SetLayerRecursively(root, 7);
    EXPECT_EQ(root->sceneObject()->layer(), 7);
    EXPECT_EQ(grandchild->sceneObject()->layer(), 7);
    // A null root must be accepted without effect.
    TransformExtension::SetLayerRecursively(nullptr, 7);

    SceneObject::Create("Second", root);
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, unlike
    // the raw child pointer.
    const Engine::Ref<SceneObject> first = child->sceneObject()->ref();
    TransformExtension::DestroyChildren(root);
    EXPECT_EQ(root->childCount(), 0) << "detached at once";
    EXPECT_TRUE(first) << "destroyed at the end of the frame";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(root->sceneObject()->ref());
}

} // namespace
} // namespace RoutinesTest
