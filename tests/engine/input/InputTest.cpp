/*
 * Feeds key, mouse, touch and acceleration events through InputFeed and checks what Input reports
 * in each frame. Events wait in the feed until BeginFrame, which turns them into the held, down
 * and up states and touch phases of the new frame. InputTest starts frames by hand to control
 * exactly which events fall together. InputLoopTest lets Runtime::Step start them and watches from
 * inside a component. The feed is global, so both fixtures reset it around each test.
 */
#include "engine/input/Input.h"
#include "engine/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Input;
using Engine::InputFeed;
using Engine::KeyCode;
using Engine::TouchPhase;
using Engine::Vector2;

// Without a frame loop: each test starts its frames itself.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { InputFeed::Reset(); }
    void TearDown() override { InputFeed::Reset(); }
    static void Frame() { InputFeed::BeginFrame(); }
};

// The three answers for one key in one frame. They are independent: a tap within a frame has down
// and up set but not held.
struct KeyFrame {
    bool held, down, up;
};

void ExpectKeys(KeyCode key, KeyFrame expected, const char* when) {
    EXPECT_EQ(Input::GetKey(key), expected.held) << when;
    EXPECT_EQ(Input::GetKeyDown(key), expected.down) << when;
    EXPECT_EQ(Input::GetKeyUp(key), expected.up) << when;
}

TEST_F(InputTest, KeyDownAndUpLastOneFrameWhileHeldLastsUntilRelease) {
    InputFeed::KeyDown(KeyCode::Space);
    ExpectKeys(KeyCode::Space, {false, false, false}, "queued for the next frame");
    Frame();
    ExpectKeys(KeyCode::Space, {true, true, false}, "frame of the press");
    // A second down for a held key must not raise the down edge again.
    InputFeed::KeyDown(KeyCode::Space); // the system's key repeat
    Frame();
    ExpectKeys(KeyCode::Space, {true, false, false}, "held with a repeat event");
    InputFeed::KeyUp(KeyCode::Space);
    Frame();
    ExpectKeys(KeyCode::Space, {false, false, true}, "frame of the release");
    Frame();
    ExpectKeys(KeyCode::Space, {false, false, false}, "after the release");
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "other keys are untouched";
}

TEST_F(InputTest, TapWithinOneFrameReportsBothEdgesAndStrayEventsAreIgnored) {
    InputFeed::KeyDown(KeyCode::Escape);
    InputFeed::KeyUp(KeyCode::Escape);
    InputFeed::KeyUp(KeyCode::A); // released while another window had the focus
    InputFeed::KeyDown(KeyCode::None);
    // None and Count are enum values that stand for no key, so feeding or asking for them must
    // have no effect.
    InputFeed::KeyDown(KeyCode::Count);
    Frame();
    ExpectKeys(KeyCode::Escape, {false, true, true}, "press and release between two frames");
    ExpectKeys(KeyCode::A, {false, false, false}, "an up without a down");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
}

TEST_F(InputTest, MouseButtonsFollowTheSameFrameRulesAndMoveThePosition) {
    InputFeed::MouseButtonDown(0, {10.0f, 20.0f});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(10.0f, 20.0f, 0.0f));
    InputFeed::MouseMove({30.0f, 5.0f});
    InputFeed::MouseButtonUp(0, {31.0f, 6.0f});
    // Indices just outside both ends of the valid range are ignored. They use the point of the
    // release, so the position checked below is the same either way.
    for (int outside : {-1, Input::MouseButtonCount})
        InputFeed::MouseButtonDown(outside, {31.0f, 6.0f});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The last event of the frame sets the position: the release at (31, 6) replaces the move to
    // (30, 5).
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(31.0f, 6.0f, 0.0f));
    for (int outside : {-1, Input::MouseButtonCount}) {
        EXPECT_FALSE(Input::GetMouseButton(outside));
        EXPECT_FALSE(Input::GetMouseButtonDown(outside));
    }
}

TEST_F(InputTest, TouchPhasesFollowTheFingerAcrossFrames) {
    InputFeed::TouchDown(7, {100.0f, 200.0f});
    InputFeed::TouchMove(7, {104.0f, 200.0f}); // moving in the frame it began keeps Began
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // The phase stays Began, but the position already includes the move.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(104.0f, 200.0f));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());

    InputFeed::TouchMove(7, {110.0f, 190.0f});
    InputFeed::TouchMove(7, {112.0f, 188.0f});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position in the previous frame: 112 - 104 = 8 and 188 - 200 = -12.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8.0f, -12.0f)) << "sum of the frame's moves";

    InputFeed::TouchUp(7, {113.0f, 188.0f});
    InputFeed::TouchMove(7, {150.0f, 150.0f}); // a late move of a lifted finger
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The position is that of the release, so the late move to (150, 150) was dropped.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(113.0f, 188.0f));

    // An ended touch stays listed for the one frame that reports Ended and is gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A touch has one phase per frame, so a tap that fits into a single frame is spread over two:
// Began first, then Ended or Canceled in the following frame.
TEST_F(InputTest, TouchThatBeginsAndEndsInOneFrameReportsEachPhaseOnce) {
    for (const bool canceled : {false, true}) {
        InputFeed::Reset();
        InputFeed::TouchDown(1, {5.0f, 5.0f});
        if (canceled)
            InputFeed::TouchCancel(1);
        else
            InputFeed::TouchUp(1, {6.0f, 5.0f});
        // While the first touch still waits to report its end, the new landing gets an entry of
        // its own with the same finger id. Code that tells touches apart by id alone can therefore
        // meet two at once.
        InputFeed::TouchDown(1, {50.0f, 50.0f}); // the same finger lands again before the frame
        Frame();
        ASSERT_EQ(Input::touchCount(), 2) << canceled;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

        Frame();
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, canceled ? TouchPhase::Canceled : TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
        EXPECT_EQ(Input::GetTouch(1).position, Vector2(50.0f, 50.0f));

        // The finished touch leaves the list, and the second landing moves from index 1 to 0.
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.0f, 50.0f));
    }
}

TEST_F(InputTest, TouchesKeepTheirOrderAndAreCappedAtTheMaximum) {
    // Two fingers more than fit: the last two to land get no entry.
    for (int finger = 0; finger < Input::MaxTouches + 2; ++finger)
        InputFeed::TouchDown(finger, {static_cast<float>(finger), 0.0f});
    InputFeed::TouchDown(0, {99.0f, 99.0f}); // a repeated down of a finger that is down
    Frame();
    ASSERT_EQ(Input::touchCount(), Input::MaxTouches);
    // Still the first position, so the repeated down neither moved the touch nor added one.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.0f, 0.0f));

    Frame();
    InputFeed::TouchUp(0, {0.0f, 0.0f});
    // The first of these frames reports the end of finger 0, the second removes it. With one frame
    // fewer the count would still be the maximum.
    Frame();
    Frame();
    ASSERT_EQ(Input::touchCount(), Input::MaxTouches - 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the others move up in order";
    // Finger ids are now one higher than their index, so the last index, MaxTouches - 2, holds
    // finger MaxTouches - 1.
    EXPECT_EQ(Input::GetTouch(Input::MaxTouches - 2).fingerId, Input::MaxTouches - 1);
    EXPECT_EQ(Input::GetTouch(Input::MaxTouches).fingerId, 0) << "outside the range: a default touch";
    EXPECT_EQ(Input::GetTouch(-1).position, Vector2::zero());
}

TEST_F(InputTest, AccelerationHoldsTheLastReadingUntilReset) {
    EXPECT_EQ(Input::acceleration(), Engine::Vector3::zero());
    InputFeed::Acceleration({0.05f, 0.3f, -0.95f});
    // Unlike edges and touch movement, a reading is not cleared when a frame begins.
    Frame();
    Frame();
    EXPECT_EQ(Input::acceleration(), Engine::Vector3(0.05f, 0.3f, -0.95f));
    InputFeed::KeyDown(KeyCode::D);
    InputFeed::TouchDown(3, {1.0f, 1.0f});
    Frame();
    // Reset also drops what is held: the key and the finger vanish without a release being fed.
    InputFeed::Reset();
    EXPECT_EQ(Input::acceleration(), Engine::Vector3::zero());
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_EQ(Input::touchCount(), 0);
}

// With the frame loop: nobody starts input frames by hand.
class InputLoopTest : public CoreTest::CoreTest {
protected:
    void SetUp() override {
        // The core fixture is set up first and torn down last, so the feed is reset while the core
        // state is still in place.
        CoreTest::CoreTest::SetUp();
        InputFeed::Reset();
    }
    void TearDown() override {
        InputFeed::Reset();
        CoreTest::CoreTest::TearDown();
    }
};

// Reads the input state from inside the frame, as game components do.
class KeyWatcher : public Engine::Behaviour {
public:
    // One entry per Update, made of the words that apply in that frame. An empty string means the
    // key is idle.
    std::vector<std::string> seen;

protected:
    void Update() override {
        seen.push_back(std::string(Input::GetKeyDown(KeyCode::Return) ? "down" : "") +
                       (Input::GetKey(KeyCode::Return) ? "held" : "") +
                       (Input::GetKeyUp(KeyCode::Return) ? "up" : ""));
        // The second entry is the frame of the press. Feeding the release here, while that frame
        // is running, must not change it.
        if (seen.size() == 2)
            InputFeed::KeyUp(KeyCode::Return); // fed mid-frame: belongs to the next frame
    }
};

TEST_F(InputLoopTest, EventsFedBetweenOrDuringFramesShowInTheNextFrame) {
    auto* watcher = Engine::SceneObject::Create("Watcher")->AddComponent<KeyWatcher>();
    // This step runs before the key is fed and gives the empty first entry. The size check in
    // Update counts on it.
    Engine::Runtime::Step();
    InputFeed::KeyDown(KeyCode::Return); // a test injecting between two frames
    Engine::Runtime::Step();
    Engine::Runtime::Step();
    Engine::Runtime::Step();
    // The release fed during the second frame shows up in the third as "up" without "held", and
    // the fourth is idle again.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"", "downheld", "up", ""}));
}

} // namespace
