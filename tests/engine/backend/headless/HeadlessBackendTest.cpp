/*
 * Drives the engine loop through a backend with a fixed time step and scripted input, so the
 * expected values can be written out frame by frame. Each test installs the backend, queues
 * callbacks by frame number, then steps the runtime. Runtime, input and screen state is static, so
 * the fixture resets it around each test.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using Engine::HeadlessBackend;
using Engine::Input;
using Engine::InputFeed;
using Engine::KeyCode;
using Engine::Runtime;

// Records, per frame, what game code sees of the arrow key and the clock.
class KeyWatcher : public Engine::Behaviour {
public:
    std::vector<bool> downs;
    std::vector<bool> held;
    std::vector<float> times;

protected:
    void Update() override {
        downs.push_back(Input::GetKeyDown(KeyCode::LeftArrow));
        held.push_back(Input::GetKey(KeyCode::LeftArrow));
        times.push_back(Engine::Time::time());
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        InputFeed::Reset();
        Engine::Screen::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        InputFeed::Reset();
        Engine::Screen::Reset();
    }
};

TEST_F(HeadlessTest, FixedStepInjectedInputAndScreenSize) {
    HeadlessBackend* backend = HeadlessBackend::Install({0.25, 300, 200});
    // Checked before any frame runs: installing alone must publish the size.
    EXPECT_EQ(Engine::Screen::width(), 300);
    EXPECT_EQ(Engine::Screen::height(), 200);

    auto* watcher = Engine::SceneObject::Create("W")->AddComponent<KeyWatcher>();
    // Frames count from 1 and a callback runs before that frame's Update, so this press shows at
    // index 1 of the recorded vectors.
    backend->InjectAt(2, [] { InputFeed::KeyDown(KeyCode::LeftArrow); });
    backend->InjectAt(4, [] { InputFeed::KeyUp(KeyCode::LeftArrow); });
    EXPECT_EQ(Runtime::Run(5), 5);

    EXPECT_EQ(watcher->downs, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(watcher->held, (std::vector<bool>{false, true, true, false, false}));
    // Exact comparison works because multiples of 0.25 have no rounding error in binary.
    EXPECT_EQ(watcher->times, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f}));
    EXPECT_EQ(Engine::Time::realtimeSinceStartup(), 1.25f);
}

TEST_F(HeadlessTest, RunStopsWhenQuitIsRequested) {
    HeadlessBackend* backend = HeadlessBackend::Install();
    backend->InjectAt(3, [backend] { backend->RequestQuit(); });
    // A limit of 0 runs until quit; the quitting frame is counted.
    EXPECT_EQ(Runtime::Run(0), 3);
    // The quit request persists, so a later run executes no frames.
    EXPECT_EQ(Runtime::Run(10), 0);
}

TEST_F(HeadlessTest, NonPositiveStepFallsBackToTheDefault) {
    HeadlessBackend::Install({0.0, 10, 10});
    Runtime::Step();
    EXPECT_NEAR(Engine::Time::deltaTime(), 1.0f / 60, 1e-6f);
}

} // namespace
