// Heap allocations of the real game scene's frames, headless, as a window plays it (the
// window's view with its labels, the controller panels, the silent sound bank): a steady frame
// makes none, and neither does a frame in which the bullets in flight reach a new peak. This
// program replaces operator new to count them, so it stands apart from the other game tests.
#include "game/ads/GameAds.h"
#include "game/bullets/Bullet.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/sound/GameSounds.h"
#include "game/run/PlayManager.h"
#include "game/bullets/SpawnManager.h"
#include "game/scene/WindowScene.h"

#include "framework/ads/AdManager.h"
#include "framework/base/DateTime.h"
#include "framework/online/FirebaseManager.h"
#include "framework/persistence/PrefsValue.h"

#include "bench/support/AllocationCounter.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Random.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

class SteadyFrameAllocationTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        Engine::HeadlessBackend::Install();
        Engine::Random::InitState(5);
        Zibber::BulletSpawnData::LoadTable(); // the shipped level
        Zibber::GameSounds::Build();
        Zibber::PlayView::RegisterSprites();
        Zibber::GameSceneDesc desc = Zibber::WindowScene::Desc();
        desc.heroInvincible = true; // the level goes on to its endless part
        Zibber::GameScene::Register(desc);
        // A time fetched in an earlier session, as a player's store holds one: the time manager
        // compares against it every frame.
        Tolvan::PrefsDateTime("PREFS_LAST_FETCHED_SERVER_TIME", Tolvan::DateTime::MinValue())
            .Value(Tolvan::DateTime(638000000000000000LL, Tolvan::DateTimeKind::Utc));
        ASSERT_TRUE(Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX));
        Engine::Runtime::Step();
        // The analytics service gets ready on its own thread a moment after the start, and the
        // next frame logs once what the session reached: a one-off, not a steady frame. Waiting
        // without frames keeps the frame count, and so the runs' play times, the same every time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Tolvan::FirebaseManager::isInitialized().value() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Engine::Runtime::Step();
        ASSERT_TRUE(Tolvan::FirebaseManager::isInitialized().valueSync()) << "the analytics service never got ready";
    }
    void TearDown() override {
        Zibber::GameSounds::Clear();
        WorldFixture::TearDown();
    }

    // Heap allocations made by one frame on this thread (the log writers batch the lines it hands
    // them on threads of their own, on their own time).
    static long long Frame() {
        const long long before = BenchSupport::t_threadAllocations;
        Engine::Runtime::Step();
        return BenchSupport::t_threadAllocations - before;
    }
    // Allocations of `count` frames after `settle` frames that may still size their lists.
    static long long Frames(int count, int settle = 30) {
        for (int i = 0; i < settle; ++i)
            Engine::Runtime::Step();
        long long made = 0;
        for (int i = 0; i < count; ++i)
            made += Frame();
        return made;
    }
};

TEST_F(SteadyFrameAllocationTest, TheLobbyAndTheResultScreensAllocateNothing) {
    EXPECT_EQ(Frames(120), 0) << "the lobby";
    PlayManager::ReqStartPlay();
    Frames(0, 90);
    PlayManager::ReqResultPlay();
    ASSERT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    EXPECT_EQ(Frames(120), 0) << "the result";
    PlayManager::ReqExitPlay();
    ASSERT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::FINISHED);
    EXPECT_EQ(Frames(120), 0) << "the lobby after a run";
}

// The game's ads once set up over the local SDK in test mode (the overlay mirroring the banner
// and the lobby's video offer, the manager's empty queue) add nothing to a frame.
TEST_F(SteadyFrameAllocationTest, TheAdsAddNothingToAFrame) {
    Tolvan::AdManager::IS_FORCED_SET = true;
    Zibber::GameAdsDesc ads;
    ads.sdk.testMode = true;
    Zibber::GameAds::Build(ads);
    auto* sdk = dynamic_cast<Platform::Ads::LocalAdSdk*>(Tolvan::AdManager::sdk());
    ASSERT_NE(sdk, nullptr);
    for (int i = 0; i < 3; ++i) {
        Engine::Runtime::Step();
        sdk->WaitIdle();
    }
    ASSERT_TRUE(Tolvan::AdManager::isInitialized());
    ASSERT_TRUE(sdk->Screen().banner);
    EXPECT_EQ(Frames(120), 0) << "the lobby with a banner";
}

// Frames of a run of the shipped level through `seconds` of play, passing over those in which
// a table event fires (it makes the record of its first repetition): the allocations made, and
// the first frames that made any, for a failure message.
struct PlayedRun {
    long long made = 0;
    std::string where;
    float reached = 0.0f; // play seconds at the end
};
PlayedRun PlayLevel(float seconds) {
    PlayedRun run;
    const Zibber::SpawnManager* spawner = Zibber::GameScene::objects().spawner.Get();
    PlayManager::ReqStartPlay();
    while (spawner != nullptr && PlayManager::playStatus().value() == PLAY_STATUS::PLAYING &&
           PlayManager::playTime().Value() < seconds) {
        const int events = spawner->spawnIndex();
        const long long before = BenchSupport::t_threadAllocations;
        Engine::Runtime::Step();
        const long long made = BenchSupport::t_threadAllocations - before;
        if (spawner->spawnIndex() != events || made == 0)
            continue;
        run.made += made;
        if (run.where.size() < 200)
            run.where +=
                " " + std::to_string(made) + " at " + std::to_string(PlayManager::playTime().Value()) + " s;";
    }
    run.reached = PlayManager::playTime().Value();
    PlayManager::ReqExitPlay();
    return run;
}

// The bullets in flight keep reaching new peaks as the level goes on; the pools have their
// bullets before each run. The first run also grows the engine's physics and audio lists to
// the most bullets and sounds at once, which a second run then reuses.
TEST_F(SteadyFrameAllocationTest, ASecondRunOfTheLevelAllocatesOnlyWhenATableEventFires) {
    ASSERT_NE(Zibber::GameScene::objects().spawner.Get(), nullptr);
    PlayLevel(150.0f);
    const PlayedRun second = PlayLevel(150.0f);
    EXPECT_GE(second.reached, 150.0f) << "the run went on to the end";
    EXPECT_EQ(second.made, 0) << second.where;
}

} // namespace
