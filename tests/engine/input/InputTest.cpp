#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using Engine::Input;
using Engine::InputFeed;
using Engine::KeyCode;
using Engine::TouchPhase;
using Engine::Vector2;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { InputFeed::Reset(); }
    void TearDown() override { InputFeed::Reset(); }
};

struct KeyFrame {
    bool held, down, up;
};

KeyFrame Keys(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

void ExpectKeys(KeyCode key, KeyFrame expected, const char* when) {
    const KeyFrame got = Keys(key);
    EXPECT_EQ(got.held, expected.held) << when;
    EXPECT_EQ(got.down, expected.down) << when;
    EXPECT_EQ(got.up, expected.up) << when;
}

TEST_F(InputTest, KeyDownAndUpLastOneFrameWhileHeldLastsUntilRelease) {
    InputFeed::BeginFrame();
    InputFeed::KeyDown(KeyCode::Space);
    ExpectKeys(KeyCode::Space, {true, true, false}, "frame of the press");
    InputFeed::BeginFrame();
    InputFeed::KeyDown(KeyCode::Space); // the system's key repeat
    ExpectKeys(KeyCode::Space, {true, false, false}, "held with a repeat event");
    InputFeed::BeginFrame();
    InputFeed::KeyUp(KeyCode::Space);
    ExpectKeys(KeyCode::Space, {false, false, true}, "frame of the release");
    InputFeed::BeginFrame();
    ExpectKeys(KeyCode::Space, {false, false, false}, "after the release");
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "other keys are untouched";
}

TEST_F(InputTest, TapWithinOneFrameReportsBothEdgesAndStrayEventsAreIgnored) {
    InputFeed::BeginFrame();
    InputFeed::KeyDown(KeyCode::Escape);
    InputFeed::KeyUp(KeyCode::Escape);
    ExpectKeys(KeyCode::Escape, {false, true, true}, "press and release between two frames");

    InputFeed::BeginFrame();
    InputFeed::KeyUp(KeyCode::A); // released while another window had the focus
    ExpectKeys(KeyCode::A, {false, false, false}, "an up without a down");
    InputFeed::KeyDown(KeyCode::None);
    InputFeed::KeyDown(KeyCode::Count);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
}

TEST_F(InputTest, MouseButtonsFollowTheSameFrameRulesAndMoveThePosition) {
    InputFeed::BeginFrame();
    InputFeed::MouseButtonDown(0, {10.0f, 20.0f});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(10.0f, 20.0f, 0.0f));
    InputFeed::BeginFrame();
    InputFeed::MouseMove({30.0f, 5.0f});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    InputFeed::MouseButtonUp(0, {31.0f, 6.0f});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(31.0f, 6.0f, 0.0f));
    for (int outside : {-1, Input::MouseButtonCount}) {
        InputFeed::MouseButtonDown(outside, {});
        EXPECT_FALSE(Input::GetMouseButton(outside));
        EXPECT_FALSE(Input::GetMouseButtonDown(outside));
    }
}

TEST_F(InputTest, TouchPhasesFollowTheFingerAcrossFrames) {
    InputFeed::BeginFrame();
    InputFeed::TouchDown(7, {100.0f, 200.0f});
    InputFeed::TouchMove(7, {104.0f, 200.0f}); // moving in the frame it began keeps Began
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(104.0f, 200.0f));

    InputFeed::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());

    InputFeed::BeginFrame();
    InputFeed::TouchMove(7, {110.0f, 190.0f});
    InputFeed::TouchMove(7, {112.0f, 188.0f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8.0f, -12.0f)) << "sum of the frame's moves";

    InputFeed::BeginFrame();
    InputFeed::TouchUp(7, {113.0f, 188.0f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(113.0f, 188.0f));
    InputFeed::TouchMove(7, {150.0f, 150.0f}); // a late move of a lifted finger
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(113.0f, 188.0f));

    InputFeed::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchThatBeginsAndEndsInOneFrameReportsEachPhaseOnce) {
    for (const bool canceled : {false, true}) {
        InputFeed::Reset();
        InputFeed::BeginFrame();
        InputFeed::TouchDown(1, {5.0f, 5.0f});
        if (canceled)
            InputFeed::TouchCancel(1);
        else
            InputFeed::TouchUp(1, {6.0f, 5.0f});
        InputFeed::TouchDown(1, {50.0f, 50.0f}); // the same finger lands again before the frame
        ASSERT_EQ(Input::touchCount(), 2) << canceled;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

        InputFeed::BeginFrame();
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, canceled ? TouchPhase::Canceled : TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
        EXPECT_EQ(Input::GetTouch(1).position, Vector2(50.0f, 50.0f));

        InputFeed::BeginFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.0f, 50.0f));
    }
}

TEST_F(InputTest, TouchesKeepTheirOrderAndAreCappedAtTheMaximum) {
    InputFeed::BeginFrame();
    for (int finger = 0; finger < Input::MaxTouches + 2; ++finger)
        InputFeed::TouchDown(finger, {static_cast<float>(finger), 0.0f});
    InputFeed::TouchDown(0, {99.0f, 99.0f}); // a repeated down of a finger that is down
    ASSERT_EQ(Input::touchCount(), Input::MaxTouches);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.0f, 0.0f));

    InputFeed::BeginFrame();
    InputFeed::TouchUp(0, {0.0f, 0.0f});
    InputFeed::BeginFrame();
    ASSERT_EQ(Input::touchCount(), Input::MaxTouches - 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the others move up in order";
    EXPECT_EQ(Input::GetTouch(Input::MaxTouches - 2).fingerId, Input::MaxTouches - 1);

    const Engine::Touch none = Input::GetTouch(Input::MaxTouches);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).position, Vector2::zero());
}

TEST_F(InputTest, AccelerationHoldsTheLastReadingUntilReset) {
    EXPECT_EQ(Input::acceleration(), Engine::Vector3::zero());
    InputFeed::Acceleration({0.05f, 0.3f, -0.95f});
    InputFeed::BeginFrame();
    EXPECT_EQ(Input::acceleration(), Engine::Vector3(0.05f, 0.3f, -0.95f));
    InputFeed::KeyDown(KeyCode::D);
    InputFeed::TouchDown(3, {1.0f, 1.0f});
    InputFeed::Reset();
    EXPECT_EQ(Input::acceleration(), Engine::Vector3::zero());
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
