/*
 * Checks the timing of interval and random-delay components and the orientation of camera-facing
 * ones by stepping a controlled clock frame by frame. The expected values rest on 0.125 s per
 * frame, so durations turn into exact frame counts: 0.5 s is four frames. The tests attach a
 * component to a fresh scene object, adjust its fields, run Frames and then compare call counts,
 * rotations or the animator's enabled state. Time::timeScale separates game time from real time in
 * the timing tests, while the billboard tests share one rotated camera made in SetUp.
 */
#include "RoutinesFixture.h"
#include "support/VectorNear.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Random.h"
#include "engine/render/Camera.h"
#include "framework/routines/Billboard.h"
#include "framework/routines/BillboardRoot.h"
#include "framework/routines/IntervalProcessor.h"
#include "framework/routines/RandomAniPlayer.h"

#include <vector>

namespace RoutinesTest {
namespace {

using Engine::Camera;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Time;
using Engine::Vector3;
using TestSupport::ExpectNear;
using Tolvan::Billboard;
using Tolvan::BillboardRoot;
using Tolvan::IntervalProcessor;
using Tolvan::RandomAniPlayer;

// At 0.125 s per frame an interval of 0.5 s is four frames, which puts the calls at frames 1, 5
// and 9.
TEST_F(RoutinesTest, IntervalProcessorCallsOnItsFirstFrameThenOncePerIntervalWithoutMakingUpLateCalls) {
    std::vector<int> calledAt;
    auto record = [&] { calledAt.push_back(Time::frameCount()); };
    IntervalProcessor* processor =
        IntervalProcessor::CreateProcessor(SceneObject::Create("Interval"), 0.5f, {record});
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->interval(), 0.5f);
    Frames(9);
    EXPECT_EQ(calledAt, (std::vector<int>{1, 5, 9}));

    // One long frame makes one call; the next is one interval after it.
    Time::maximumDeltaTime(10.0f);
    // This frame lasts 2.0 s, four whole intervals, yet it adds just frame 10 to the list. The
    // raised maximumDeltaTime has to come first, or the long step could be cut short.
    clock->step = 2.0;
    Frames(1);
    clock->step = 0.125;
    // Four normal frames add up to one interval, so the next call falls on frame 10 + 4 = 14.
    Frames(4);
    EXPECT_EQ(calledAt, (std::vector<int>{1, 5, 9, 10, 14}));
}

TEST_F(RoutinesTest, IntervalProcessorOnRealTimeRunsOnWhileTheGameIsPaused) {
    int game = 0;
    int real = 0;
    IntervalProcessor::CreateProcessor(SceneObject::Create("Game"), 0.25f, {[&] { ++game; }});
    IntervalProcessor* realtime =
        IntervalProcessor::CreateProcessor(SceneObject::Create("Real"), 0.25f, {[&] { ++real; }});
    realtime->isRealtime(true);
    // Both processors exist but have not run a frame yet, so even their first call happens with
    // game time stopped.
    Time::timeScale(0.0f);
    Frames(8);
    EXPECT_EQ(game, 1) << "game time stands still after the first call";
    // An interval of 0.25 s is two frames, so the eight frames hold calls at 1, 3, 5 and 7.
    EXPECT_EQ(real, 4);
}

TEST_F(RoutinesTest, IntervalProcessorActionsAreAddedInOrderAndRemovable) {
    // Without an object to attach to, no processor is made and the caller gets null.
    EXPECT_EQ(IntervalProcessor::CreateProcessor(nullptr, 1.0f, {}), nullptr);
    std::vector<char> calls;
    // The handlers are named objects because RemoveProcessor must be given the same handler that
    // was added; a lambda written inline could not be passed again.
    const Tolvan::EventEx::On<> a([&] { calls.push_back('a'); });
    const Tolvan::EventEx::On<> b([&] { calls.push_back('b'); });
    IntervalProcessor* processor =
        IntervalProcessor::CreateProcessor(SceneObject::Create("P"), 0.125f, {b, nullptr, a});
    // A null handler is ignored here just as in the initial list, so the first frame records only
    // b and a, in list order.
    processor->AddProcessor(nullptr);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<char>{'b', 'a'}));
    processor->RemoveProcessor(b);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<char>{'b', 'a', 'a'}));
    processor->ClearProcessor();
    Frames(1);
    EXPECT_EQ(calls.size(), 3u);
}

// Adds a camera with a tilted and turned rotation to the fixture. With an identity rotation, a
// billboard that ignored the camera could still pass some of the checks.
class BillboardTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        cameraRotation = Quaternion::Euler(10, 30, 0);
        camera->transform()->rotation(cameraRotation);
    }
    Camera* camera = nullptr;
    Quaternion cameraRotation;
};

// Expected directions are given in the camera's frame and multiplied by its rotation. Without
// reverseFace the object's forward is the camera's back; with it, the two look the same way. The
// axis picks which camera direction becomes the object's up.
TEST_F(BillboardTest, BillboardFacesTheMainCameraWithTheChosenAxisAsUp) {
    struct Case {
        bool reverseFace;
        Billboard::Axis axis;
        Vector3 forward; // in the camera's frame
        Vector3 up;
    };
    const Case cases[] = {
        {false, Billboard::Axis::up, Vector3::back(), Vector3::up()},
        {true, Billboard::Axis::up, Vector3::forward(), Vector3::up()},
        {false, Billboard::Axis::down, Vector3::back(), Vector3::down()},
        {true, Billboard::Axis::left, Vector3::forward(), Vector3::left()},
        {false, Billboard::Axis::right, Vector3::back(), Vector3::right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        SceneObject* object = SceneObject::Create("Sign");
        // The position plays no part in the expected values: orientation follows the camera's
        // rotation, not the line from the object to the camera.
        object->transform()->position({3, 1, 4});
        auto* billboard = object->AddComponent<Billboard>();
        // The reference camera is already filled in when AddComponent returns, before any frame
        // has run.
        EXPECT_EQ(billboard->referenceCamera.Get(), camera);
        billboard->reverseFace = c.reverseFace;
        billboard->axis = c.axis;
        Frames(1);
        ExpectNear(object->transform()->forward(), cameraRotation * c.forward);
        ExpectNear(object->transform()->up(), cameraRotation * c.up);
        Engine::Destroy(object);
    }
}

TEST_F(BillboardTest, BillboardCanKeepItsEulerXAngle) {
    SceneObject* object = SceneObject::Create("Sign");
    object->transform()->eulerAngles({20, 0, 0});
    auto* billboard = object->AddComponent<Billboard>();
    billboard->fixRotationX = true;
    Frames(1);
    EXPECT_NEAR(object->transform()->eulerAngles().x, 20.0f, 1e-3f);
    // The camera's yaw is 30 degrees and the billboard looks the opposite way, so y becomes 30 +
    // 180 = 210.
    EXPECT_NEAR(object->transform()->eulerAngles().y, 210.0f, 1e-3f)
        << "it still turns about y to face the camera";

    // Without a camera it stays as it is.
    SceneObject* lost = SceneObject::Create("Lost");
    // The null must be assigned after AddComponent, which has by then set the camera itself.
    lost->AddComponent<Billboard>()->referenceCamera = nullptr;
    Frames(1);
    EXPECT_EQ(lost->transform()->rotation(), Quaternion::identity());
}

TEST_F(BillboardTest, BillboardRootCopiesTheCameraRotationEveryFrame) {
    SceneObject* root = SceneObject::Create("Root");
    root->AddComponent<BillboardRoot>()->m_camera = camera;
    // Unlike Billboard, a BillboardRoot does not pick up the existing camera: with m_camera unset
    // its rotation stays at identity.
    SceneObject* unset = SceneObject::Create("Unset");
    unset->AddComponent<BillboardRoot>();
    Frames(1);
    EXPECT_EQ(root->transform()->rotation(), cameraRotation);
    const Quaternion turned = Quaternion::Euler(0, 0, 45);
    camera->transform()->rotation(turned);
    Frames(1);
    EXPECT_EQ(root->transform()->rotation(), turned);
    EXPECT_EQ(unset->transform()->rotation(), Quaternion::identity());
}

TEST_F(RoutinesTest, RandomAniPlayerHoldsTheAnimationBackForItsDelay) {
    struct Case {
        bool unscaled;
        float timeScale;
        int enabledAtFrame; // 0: not within 12 frames
    };
    // Started at frame 1 (time 0.125) with a delay of 0.5 s: due at 0.625, frame 5.
    const Case cases[] = {{false, 1.0f, 5}, {true, 1.0f, 5}, {true, 0.0f, 5}, {false, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unscaled << " " << c.timeScale);
        Time::timeScale(c.timeScale);
        SceneObject* object = SceneObject::Create("Animated");
        auto* animator = object->AddComponent<Engine::Animator>();
        auto* player = object->AddComponent<RandomAniPlayer>();
        // Equal bounds leave nothing to chance, so the due frame can be stated exactly.
        player->m_delayMin = player->m_delayMax = 0.5f;
        player->m_unscaledTime = c.unscaled;
        int enabledAt = 0;
        for (int frame = 1; frame <= 12 && enabledAt == 0; ++frame) {
            Frames(1);
            // The animator must already be disabled by the end of frame 1; otherwise the loop
            // would record 1 instead of 5.
            if (animator->enabled())
                enabledAt = frame;
        }
        EXPECT_EQ(enabledAt, c.enabledAtFrame);
        Engine::Destroy(object);
        // The frame lets the pending destruction finish before the runtime is reset.
        Frames(1);
        Engine::Runtime::Reset();
        // The new clock belongs to the runtime, so the fixture's pointer has to be renewed after
        // each reset before Frames or a later case relies on it.
        clock = static_cast<SteppedClock*>(Engine::Runtime::SetBackend(std::make_unique<SteppedClock>()));
    }
}

TEST_F(RoutinesTest, RandomAniPlayerDrawsItsDelayBetweenItsBoundsAndNeedsNoAnimator) {
    // A fixed seed makes the eight drawn delays the same on every run.
    Engine::Random::InitState(7);
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 8; ++i) {
        SceneObject* object = SceneObject::Create("Animated");
        animators.push_back(object->AddComponent<Engine::Animator>());
        auto* player = object->AddComponent<RandomAniPlayer>();
        player->m_delayMin = 0.25f;
        player->m_delayMax = 1.0f;
    }
    // A player on an object without an animator must cause no recorded failure, which the last
    // check confirms.
    SceneObject::Create("Bare")->AddComponent<RandomAniPlayer>();
    auto enabledCount = [&] {
        int count = 0;
        for (const Engine::Animator* animator : animators)
            count += animator->enabled() ? 1 : 0;
        return count;
    };
    Frames(2); // started at 0.125, so nothing is due before 0.375
    EXPECT_EQ(enabledCount(), 0);
    // Nine frames reach 1.125 s, exactly the latest possible due time: start at 0.125 plus the
    // upper bound of 1.0.
    Frames(7); // 1.125 is past every delay
    EXPECT_EQ(enabledCount(), 8);
    EXPECT_TRUE(Failures().empty());
}

} // namespace
} // namespace RoutinesTest
