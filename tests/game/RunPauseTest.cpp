// A run held while the player is away: the window losing the focus, or the application going to
// the background, reach the game as the headless backend's application messages.
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/run/PlayManager.h"
#include "game/screens/PlayView.h"
#include "game/run/RunPause.h"
#include "game/scene/WindowScene.h"

#include "framework/time/TimeManager.h"
#include "server/ServicesServer.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "GameplayFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Tolvan::TimeManager;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;
using Zibber::RunPause;

// Drives the real scene through the headless backend: each Frame queues an optional input or
// application message and then steps the runtime once, after which a test reads the hold, the play
// time and the labels on the view.
class RunPauseTest : public GameplayTest::ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        Engine::InputFeed::Reset();
        m_backend = Engine::HeadlessBackend::Install();
        Zibber::WindowSceneDesc window;
        window.controllerPanels = false;
        window.sound = false;
        Zibber::GameSceneDesc desc = Zibber::WindowScene::Desc(window);
        // Read once here, so a derived fixture has to fill m_servicesUrl before it calls this
        // SetUp.
        desc.servicesUrl = m_servicesUrl;
        desc.heroInvincible = true; // the run lasts while the test looks
        m_built = Zibber::GameScene::Build(desc);
        Zibber::BulletData::LoadTable();
        Zibber::BulletSpawnData::LoadTable();
        // Looked up after Build, which makes the scene's objects. The result may be null and
        // ShowsText does not check it, hence the assertion that opens the first test.
        m_view = Engine::FindObjectOfType<Zibber::PlayView>();
        Engine::Runtime::Step();
    }
    void TearDown() override {
        // Focus and pause are application-wide and outlast the scene. A test that stops at a
        // failed assertion may leave them changed, so they are put back for the next one.
        Engine::Application::SetFocused(true);
        Engine::Application::SetPaused(false);
        Engine::InputFeed::Reset();
        ResourcesFixture::TearDown();
    }
    // Injecting before the step lets the message take effect in that same frame; without a
    // function this is a plain frame.
    void Frame(const std::function<void()>& input = {}) {
        if (input)
            m_backend->Inject(input);
        Engine::Runtime::Step();
    }
    // Press and release go in together, so one tap fits in one frame and no key stays held for the
    // next.
    static void Tap() {
        Engine::InputFeed::KeyDown(Engine::KeyCode::Space);
        Engine::InputFeed::KeyUp(Engine::KeyCode::Space);
    }
    static float PlayTime() { return static_cast<float>(PlayManager::playTime()); }
    bool ShowsText(const std::string& text) const {
        for (const Zibber::PlayLabel& label : m_view->labels())
            if (label.text == text)
                return true;
        return false;
    }
    RunPause* Pause() const { return m_built.runPause.Get(); }

    std::string m_servicesUrl;
    Engine::HeadlessBackend* m_backend = nullptr;
    Zibber::GameSceneObjects m_built;
    Zibber::PlayView* m_view = nullptr;
};

TEST_F(RunPauseTest, LosingTheFocusDuringARunHoldsItUntilThePlayerContinues) {
    ASSERT_NE(m_view, nullptr);
    Frame([] { Tap(); });
    ASSERT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
    // At sixty frames a second thirty frames make 0.5 s, so the bound of 0.4 leaves a few frames
    // to spare.
    for (int i = 0; i < 30; ++i)
        Frame();
    const float before = PlayTime();
    EXPECT_GT(before, 0.4f);

    Frame([] { Engine::Application::SetFocused(false); });
    // Held in the very frame of the message: its game time did not advance.
    EXPECT_TRUE(Pause()->isHolding());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(PlayTime(), before);
    Frame([] { Engine::Application::SetFocused(true); });
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(PlayTime(), before); // back in focus, still held
    EXPECT_TRUE(ShowsText("Paused"));
    EXPECT_TRUE(ShowsText("Press to continue"));

    // The same tap starts a run when none is on. Here it must only release the hold, and the play
    // time passing its old value below shows the clock went on from there.
    Frame([] { Tap(); });
    EXPECT_FALSE(Pause()->isHolding());
    EXPECT_FALSE(TimeManager::isGamePaused());
    EXPECT_FALSE(ShowsText("Paused"));
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING); // the tap did not restart
    Frame();
    EXPECT_GT(PlayTime(), before);
}

// Two pauses overlap here: the application's own and the hold that waits for the player. Restoring
// the window must not end the second, and the player's tap must clear both.
TEST_F(RunPauseTest, AMinimisedWindowStaysPausedAfterRestoreUntilThePlayerContinues) {
    Frame([] { Tap(); });
    Frame();
    const float before = PlayTime();
    // Both messages travel in one injection, so the game meets them in a single frame.
    Frame([] {
        Engine::Application::SetFocused(false);
        Engine::Application::SetPaused(true);
    });
    EXPECT_FLOAT_EQ(PlayTime(), before);
    Frame([] {
        Engine::Application::SetPaused(false); // the resume check says no
        Engine::Application::SetFocused(true);
    });
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(PlayTime(), before);
    EXPECT_TRUE(TimeManager::isGamePaused());
    Frame([] { Tap(); });
    EXPECT_FALSE(TimeManager::isGamePaused()); // the application's pause went with the player's
    Frame();
    EXPECT_GT(PlayTime(), before);
}

// No tap comes first, so the status stays NONE and RunPause has nothing to hold. The game is still
// paused, by the application alone, and needs no tap to go on.
TEST_F(RunPauseTest, OutsideARunTheApplicationsPauseEndsWithItsReturn) {
    Frame([] { Engine::Application::SetPaused(true); });
    EXPECT_FALSE(Pause()->isHolding());
    EXPECT_TRUE(TimeManager::isGamePaused());
    Frame([] { Engine::Application::SetPaused(false); });
    EXPECT_FALSE(TimeManager::isGamePaused());
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::NONE);
}

// The game and `zibber serve` together: the scene's time manager takes the server's clock.
class RunPauseWithServerTest : public RunPauseTest {
protected:
    // The server has to be listening before the base SetUp builds the scene, because its address
    // goes into the scene's description. If the start fails, the assertion leaves SetUp and the
    // test body is skipped.
    void SetUp() override {
        Zibber::Server::ServicesOptions options;
        // A constant clock: however late the game asks, the server gives the same instant, so any
        // time beyond it was added on the game's side.
        options.clock = [] { return Tolvan::DateTime(638448912000000000LL, Tolvan::DateTimeKind::Utc); };
        std::string error;
        ASSERT_TRUE(m_server.Start(options, error)) << error;
        m_servicesUrl = m_server.baseUrl() + "/";
        RunPauseTest::SetUp();
    }
    // Destroyed after TearDown has run, so the server is there for as long as the scene is.
    Zibber::Server::ServicesServer m_server;
};

TEST_F(RunPauseWithServerTest, TheGameSeesTheServersClock) {
    // The answer arrives in real time, not frame time, so each frame is followed by a
    // millisecond's sleep. The cap of 5000 rounds, at least five seconds, turns a missing answer
    // into a failure instead of a hang.
    for (int i = 0; i < 5000 && !TimeManager::isSyncedServerTime(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(TimeManager::isSyncedServerTime());
    // 2024-03-01 12:00:00 UTC, plus the few device seconds since.
    const std::int64_t apart = TimeManager::Now().Ticks() - 638448912000000000LL;
    EXPECT_GE(apart, 0);
    // Thirty seconds cover a slow machine, yet a device clock showing another day would miss this
    // window, so passing means the time came from the server.
    EXPECT_LT(apart, 30 * Tolvan::DateTime::TicksPerSecond);
}

} // namespace
