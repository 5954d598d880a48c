/*
 * Tests the run's state machine and its clock through the static requests for start, result and
 * exit. A journal subscribes to the manager's events and writes down each one with the status and
 * play time seen at that moment, so comparing the log checks both the order of the steps and the
 * state visible to listeners. Other tests step a headless engine frame by frame and compare the
 * play time with frames / 60. They cover refused requests, freezing at the result, leaving early,
 * time scale zero and a second run.
 */
#include "game/run/PlayManager.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

// The switch has no default, so a compiler can warn when a new status lacks a name. The final
// return covers values outside the enumeration.
const char* StatusName(PLAY_STATUS status) {
    switch (status) {
    case PLAY_STATUS::NONE:
        return "NONE";
    case PLAY_STATUS::PLAYING:
        return "PLAYING";
    case PLAY_STATUS::RESULT:
        return "RESULT";
    case PLAY_STATUS::FINISHED:
        return "FINISHED";
    }
    return "?";
}

// A headless world with the play manager's component, and a journal of everything the manager
// tells its listeners, each entry noting the status and play time seen at that moment.
class PlayManagerTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::HeadlessBackend::Install();
        Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();
        Engine::Runtime::Step(); // the clock now stands past 0
    }

    // Called by the tests that need it, once each, since a second call would double the entries.
    // Subscribing adds no entry by itself: the refused-request test finds the log empty
    // afterwards. The handlers capture this, so they must not be raised after the fixture is gone.
    void Journal() {
        PlayManager::playStatus().AddObserver(
            [this](PLAY_STATUS s) { Note(std::string("status ") + StatusName(s)); });
        PlayManager::onShowInterstitialInterval().Add([this](bool) {
            Note("interstitial");
            return true;
        });
        PlayManager::onClearPlay().Add([this] { Note("clear"); });
        PlayManager::onPlayStarted().Add([this] { Note("started"); });
        PlayManager::onRecordPlay().Add([this](float t) {
            recorded.push_back(t);
            Note("record");
        });
        PlayManager::onPlayResult().Add([this] { Note("result"); });
        PlayManager::onPlayExit().Add([this] { Note("exit"); });
    }

    // Notes only whether the time is exactly zero, which keeps the expected strings independent of
    // the frame length.
    void Note(const std::string& what) {
        log.push_back(what + " @" + StatusName(PlayManager::playStatus().value()) +
                      (PlayManager::playTime().Value() == 0.0f ? " t=0" : " t>0"));
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }

    std::vector<std::string> log;
    std::vector<float> recorded;
};

TEST_F(PlayManagerTest, EachRequestRunsItsStepsInTheBindingOrder) {
    Journal();
    PlayManager::ReqStartPlay();
    // Clearing comes while the status is still the old one, and the status has already changed
    // when its observers hear of it.
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial @NONE t=0", "clear @NONE t=0",
                                             "status PLAYING @PLAYING t=0", "started @PLAYING t=0"}));
    log.clear();
    Frames(3);
    PlayManager::ReqResultPlay();
    // The record is made after the status has changed and before the result screen opens.
    EXPECT_EQ(log, (std::vector<std::string>{"status RESULT @RESULT t>0", "record @RESULT t>0",
                                             "result @RESULT t>0"}));
    log.clear();
    PlayManager::ReqExitPlay();
    // The clock is back at zero by the time "clear" is raised, although the status still reads
    // RESULT.
    EXPECT_EQ(log, (std::vector<std::string>{"clear @RESULT t=0", "status FINISHED @FINISHED t=0",
                                             "exit @FINISHED t=0"}));
}

TEST_F(PlayManagerTest, RefusedRequestsChangeAndRecordNothing) {
    Journal();
    PlayManager::ReqResultPlay(); // before any run
    EXPECT_TRUE(log.empty());

    PlayManager::ReqStartPlay();
    PlayManager::ReqStartPlay(); // same frame: one run, one interstitial count
    EXPECT_EQ(std::count(log.begin(), log.end(), "interstitial @NONE t=0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "started @PLAYING t=0"), 1);
    // The four entries of a single start: the second request added nothing, not even a "clear".
    EXPECT_EQ(log.size(), 4u);

    Frames(2);
    PlayManager::ReqResultPlay();
    PlayManager::ReqResultPlay(); // a second contact in the same frame
    Frames(1);
    PlayManager::ReqResultPlay(); // again while RESULT
    EXPECT_EQ(recorded.size(), 1u);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
}

TEST_F(PlayManagerTest, ResultFreezesTheRecordedTimeAndTheFrameTime) {
    Journal();
    PlayManager::ReqStartPlay();
    Frames(30);
    EXPECT_GT(PlayManager::deltaTime(), 0.0f);
    PlayManager::ReqResultPlay();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NEAR(recorded[0], 30.0f / 60.0f, 1e-4f);
    // Exact equality on purpose: the recorded value and the time shown afterwards must be the same
    // float, while the frame count above allows for rounding.
    EXPECT_EQ(PlayManager::playTime().Value(), recorded[0]);
    Frames(20);
    EXPECT_EQ(PlayManager::playTime().Value(), recorded[0]);
    EXPECT_EQ(PlayManager::deltaTime(), 0.0f);
    // Only the run's own frame time stops; the engine's clock goes on during the result.
    EXPECT_GT(Engine::Time::deltaTime(), 0.0f);
}

// No result is requested, so no record is made, and the time drops to zero at once and stays there
// through later frames.
TEST_F(PlayManagerTest, ExitDuringARunEndsItWithoutARecord) {
    Journal();
    PlayManager::ReqStartPlay();
    Frames(10);
    EXPECT_GT(PlayManager::playTime().Value(), 0.0f);
    PlayManager::ReqExitPlay();
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::FINISHED);
    EXPECT_EQ(PlayManager::playTime().Value(), 0.0f);
    Frames(5);
    EXPECT_EQ(PlayManager::playTime().Value(), 0.0f);
    EXPECT_EQ(PlayManager::deltaTime(), 0.0f);

    // Exit again: the status observers hear nothing, the plain events are still raised.
    log.clear();
    PlayManager::ReqExitPlay();
    EXPECT_EQ(log, (std::vector<std::string>{"clear @FINISHED t=0", "exit @FINISHED t=0"}));
}

TEST_F(PlayManagerTest, ClockStandsStillBeforeTheFirstRunAndAtTimeScaleZero) {
    Frames(10);
    EXPECT_EQ(PlayManager::playTime().Value(), 0.0f);
    EXPECT_EQ(PlayManager::deltaTime(), 0.0f);

    PlayManager::ReqStartPlay();
    Frames(6);
    const float before = PlayManager::playTime().Value();
    // Six frames of 1/60 s make 0.1 s.
    EXPECT_NEAR(before, 0.1f, 1e-4f);
    Engine::Time::timeScale(0.0f);
    Frames(30);
    EXPECT_EQ(PlayManager::playTime().Value(), before);
    EXPECT_EQ(PlayManager::deltaTime(), 0.0f);
    // The scale has to be restored for the clock to move again. Six more frames then give 0.2 s,
    // which shows that the 30 frames at scale zero added nothing.
    Engine::Time::timeScale(1.0f);
    Frames(6);
    EXPECT_NEAR(PlayManager::playTime().Value(), 0.2f, 1e-4f);
}

TEST_F(PlayManagerTest, ANewRunRestartsTheClockFromZero) {
    PlayManager::ReqStartPlay();
    Frames(60);
    PlayManager::ReqResultPlay();
    Frames(60);
    PlayManager::ReqStartPlay(); // play again straight from the result screen
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
    // Read before any further frame, so the request itself must reset the clock. Had the first
    // run's 60 frames been kept, the check below would see about 1.05 s instead of 0.05 s.
    EXPECT_EQ(PlayManager::playTime().Value(), 0.0f);
    Frames(3);
    EXPECT_NEAR(PlayManager::playTime().Value(), 3.0f / 60.0f, 1e-4f);
}

} // namespace
