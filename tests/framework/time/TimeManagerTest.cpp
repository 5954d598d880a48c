/*
 * Drives a TimeManager frame by frame and checks its pause count, its clock and the events it
 * raises. Each frame first moves the fake device clock and then steps the engine, so the manager's
 * update sees the same ticks the test reads afterwards. Tests that need a settled clock call
 * StepUntilFetched, which keeps stepping until the server request has succeeded or failed, and
 * then compare Now with the server's time or the device clock. The manager's state is static, so
 * the fixture's reset between tests, and the explicit TearDown and SetUp pairs inside two of them,
 * keep one run from leaking into the next.
 */
#include "TimeFixture.h"

#include "server/ServicesServer.h"
#include "support/TestHttpServer.h"

#include "framework/persistence/PrefsValue.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using Tolvan::DateTime;
using Tolvan::TimeManager;
using namespace TimeTest;

class TimeManagerTest : public TimeFixture {};

// Pauses are counted: two PauseGame calls need two ResumeGame calls. The pause event belongs to
// the step from 0 to 1 and the resume event to the step back to 0, and a resume at 0 changes
// nothing.
TEST_F(TimeManagerTest, PauseCountRaisesTheFirstPauseAndTheLastResumeOnly) {
    int pauses = 0, resumes = 0;
    TimeManager::onPauseGame().Add([&] { ++pauses; });
    TimeManager::onResumeGame().Add([&] { ++resumes; });
    TimeManager::SetTimeBaseScale(2.0f);
    TimeManager::SetTimeScale(0.5f);
    // The engine's scale is the product of the two settings, 2.0 * 0.5 = 1.0, and this is the
    // value a full resume must bring back.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);

    TimeManager::PauseGame(false);
    TimeManager::PauseGame(false);
    TimeManager::ResumeGame();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(TimeManager::isGamePaused());
    EXPECT_TRUE(TimeManager::IsPaused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    TimeManager::ResumeGame();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(resumes, 1);
    TimeManager::ResumeGame(); // nothing left to resume
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(TimeManager::isGamePaused());

    // The argument suppresses the pause event but not the pause: the scale still drops to 0 and a
    // ResumeGame is still needed.
    TimeManager::PauseGame(true); // silently from 0
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    TimeManager::ResumeGame();

    // TimeStop holds the scale at 0 apart from the pause count, so a balanced pause and resume in
    // between must not start time again.
    TimeManager::TimeStop(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    TimeManager::PauseGame(false);
    TimeManager::ResumeGame(); // while stopped the scale stays 0
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    TimeManager::TimeStop(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

// A handler adds at most one pause and takes back at most the one it added. If its second Resume
// reached the shared count, it would release the pause made by PauseGame and the game would run
// too early.
TEST_F(TimeManagerTest, APauseHandlerCountsOnce) {
    TimeManager::PauseHandler handler;
    handler.Pause();
    handler.Pause();
    EXPECT_TRUE(handler.isRequested());
    TimeManager::PauseGame(false);
    handler.Resume();
    handler.Resume();
    EXPECT_TRUE(TimeManager::isGamePaused()); // the other pause still holds
    TimeManager::ResumeGame();
    EXPECT_FALSE(TimeManager::isGamePaused());
}

// The pause follows the change of the active state, not the call. Repeating the same state must
// leave the count alone, or one hide could not undo two shows. A null object is ignored.
TEST_F(TimeManagerTest, SetActiveWithPausePausesOnlyOnARealChange) {
    Engine::SceneObject* popup = Engine::SceneObject::Create("Popup");
    TimeManager::SetActiveWithPause(popup, true); // already active
    EXPECT_FALSE(TimeManager::isGamePaused());
    popup->SetActive(false);
    TimeManager::SetActiveWithPause(popup, true);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(TimeManager::isGamePaused());
    TimeManager::SetActiveWithPause(popup, true);
    TimeManager::SetActiveWithPause(popup, false);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(TimeManager::isGamePaused());
    TimeManager::SetActiveWithPause(nullptr, true);
    EXPECT_FALSE(TimeManager::isGamePaused());
}

TEST_F(TimeManagerTest, OnSecondsIsRaisedOncePerNewLocalSecond) {
    // No wait for the fetch here: the event has to come from the first frames on.
    MakeManager();
    std::vector<std::int64_t> seconds;
    TimeManager::onSeconds().Add([&](DateTime local) { seconds.push_back(local.Ticks() / DateTime::TicksPerSecond); });
    for (int i = 0; i < 150; ++i) // 2.5 s of frames
        StepFrame();
    // The clock starts on a whole second and runs for almost 2.5 s, so seconds 0, 1 and 2 are
    // seen; one more is tolerated. The loop below then rules out a repeated or skipped second.
    ASSERT_GE(seconds.size(), 3u);
    ASSERT_LE(seconds.size(), 4u);
    for (std::size_t i = 1; i < seconds.size(); ++i)
        EXPECT_EQ(seconds[i], seconds[i - 1] + 1);
}

TEST_F(TimeManagerTest, WithNoAddressesBothEndpointsFailAndTheDeviceClockIsUsed) {
    MakeManager();
    EXPECT_FALSE(TimeManager::isFetchedFinished());
    StepUntilFetched();
    EXPECT_TRUE(TimeManager::isFetchedFinished());
    EXPECT_FALSE(TimeManager::isSyncedServerTime());
    // One more frame after the fetch lets the manager take its time from the device clock again
    // before the two are compared exactly.
    StepFrame();
    EXPECT_EQ(TimeManager::Now().Ticks(), FakeUtcTicks());
    EXPECT_TRUE(TimeManager::isExpiredServerTime()); // nothing ever fetched
}

TEST_F(TimeManagerTest, TheServersTimeCorrectsTheClockAndStopsExpiry) {
    Zibber::Server::ServicesServer server;
    Zibber::Server::ServicesOptions options;
    // A fixed server clock, years behind the device's 2030, so a manager still using the device
    // time could not pass by chance.
    options.clock = [] { return At(2024, 3, 1, 12, 0, 0); };
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    MakeManager(server.baseUrl() + "/getTime");
    StepFrame();
    EXPECT_TRUE(TimeManager::isExpiredServerTime()); // at the first update, nothing stored
    StepUntilFetched();
    ASSERT_TRUE(TimeManager::isSyncedServerTime());
    // The device clock moves in StepFrame alone, so this is still the tick count of the frame in
    // which the sync was seen.
    const std::int64_t syncedAt = FakeUtcTicks();
    // A frame adds 10000000 / 60 = 166666 ticks, rounded down, so 60 frames are slightly less than
    // a second. The check therefore uses the measured difference and not a whole second.
    for (int i = 0; i < 60; ++i)
        StepFrame();
    // The server's instant plus the device time elapsed since.
    EXPECT_EQ(TimeManager::Now().Ticks(), At(2024, 3, 1, 12, 0, 0).Ticks() + (FakeUtcTicks() - syncedAt));
    EXPECT_FALSE(TimeManager::isExpiredServerTime());
}

// Endpoints that fail in each way: the fetch still ends, falls back, and no frame waits.
TEST_F(TimeManagerTest, FailingEndpointsFallBackToTheDeviceClockWithoutBlockingAFrame) {
    struct Case {
        const char* name;
        void (*serve)(TestSupport::TestHttpServer&);
    };
    // Each entry sets up the routes for one kind of failure. The lambdas capture nothing, which is
    // what lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"refuses", [](TestSupport::TestHttpServer&) {}}, // stopped below before the fetch
        {"500", [](TestSupport::TestHttpServer& s) {
             for (const char* path : {"/getTime", "/macros/echo"})
                 s.server().Get(path, [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
         }},
        {"garbage", [](TestSupport::TestHttpServer& s) {
             for (const char* path : {"/getTime", "/macros/echo"})
                 s.server().Get(path, [](const httplib::Request&, httplib::Response& res) {
                     res.set_content("<html>not json", "text/html");
                 });
         }},
        {"silent", [](TestSupport::TestHttpServer& s) {
             s.Silent("/getTime");
             s.Silent("/macros/echo");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp and will run TearDown after the body. Calling them in
        // this order gives the case a fresh world and keeps those outer calls balanced.
        TearDown();
        SetUp();
        TestSupport::TestHttpServer server;
        // Routes are registered before the server starts to listen.
        c.serve(server);
        const std::string base = server.Start();
        // The server has to start to get an address at all; stopping it then leaves an address
        // where nothing listens.
        if (std::string(c.name) == "refuses")
            server.Stop();
        MakeManager(base + "/getTime", base + "/macros/echo?user_content_key=K&lib=L");
        const auto longest = StepUntilFetched();
        EXPECT_TRUE(TimeManager::isFetchedFinished());
        EXPECT_FALSE(TimeManager::isSyncedServerTime());
        // The slowest single frame is bounded, not the whole fetch: waiting for a reply may take
        // many frames but must not hold up one of them.
        EXPECT_LT(longest, std::chrono::milliseconds(100));
        StepFrame();
        EXPECT_EQ(TimeManager::Now().Ticks(), FakeUtcTicks());
        TearDown(); // the manager's request ends before the server goes
        SetUp();
    }
}

TEST_F(TimeManagerTest, TheEchoEndpointAnswersWhenTheFirstFails) {
    Zibber::Server::ServicesServer server;
    Zibber::Server::ServicesOptions options;
    options.clock = [] { return At(2024, 3, 1, 12, 0, 0); };
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    // The first path has no route on the server, so the manager has to go on to its second
    // address.
    MakeManager(server.baseUrl() + "/no-such-path", server.baseUrl() + "/macros/echo");
    StepUntilFetched();
    EXPECT_TRUE(TimeManager::isSyncedServerTime());
    // Compared in whole seconds, because Now may already have moved on by the device time since
    // the reply.
    EXPECT_EQ(TimeManager::Now().Ticks() / DateTime::TicksPerSecond,
              At(2024, 3, 1, 12, 0, 0).Ticks() / DateTime::TicksPerSecond);
}

// Both addresses are unusable, so both must be named in the log while the fetch still finishes on
// the device clock.
TEST_F(TimeManagerTest, AnAddressThatDoesNotParseIsToldOnceAndTheGameGoesOn) {
    testing::internal::CaptureStderr();
    TimeManager* manager = MakeManager("http://[bad", "not an address");
    StepUntilFetched();
    // A second attempt with the same addresses, to show that the message is not repeated for each
    // fetch.
    manager->FetchServerTime();
    for (int i = 0; i < 5; ++i)
        StepFrame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(TimeManager::isFetchedFinished());
    EXPECT_FALSE(TimeManager::isSyncedServerTime());
    std::size_t first = said.find("\"http://[bad\" does not parse");
    ASSERT_NE(first, std::string::npos) << said;
    // The search resumes one character past the first hit, so a second message about the same
    // address would be found.
    EXPECT_EQ(said.find("\"http://[bad\"", first + 1), std::string::npos) << said;
    EXPECT_NE(said.find("\"not an address\" does not parse"), std::string::npos) << said;
}

// The day is judged in local time: at 22:05 universal with a two-hour offset it is 00:05 on the
// 15th, while the universal date is still the 14th. A manager comparing universal dates would miss
// the change.
TEST_F(TimeManagerTest, TheLocalDayPassesAtMidnight) {
    FakeOffsetTicks() = 2 * 3600 * DateTime::TicksPerSecond; // a zone two hours ahead
    // The last foreground update of the earlier run: 23:58 local; 600 s in the foreground that day.
    Tolvan::PrefsLong("PREFS_FOCUSED_TIME_SAVED_TIME", 0).Value(At(2030, 6, 14, 23, 58, 0).Ticks());
    Tolvan::PrefsFloat("PREFS_FOCUSED_TIME_TODAY", 0.0f).Value(600.0f);
    FakeUtcTicks() = At(2030, 6, 14, 22, 5, 0).Ticks(); // 00:05 local, the next day
    int dayPassed = 0;
    TimeManager::onLocalDayPassed().Add([&] { ++dayPassed; });
    MakeManager();
    StepUntilFetched(); // the first update after the fetch
    EXPECT_EQ(dayPassed, 1);
    // The 600 s belonged to the day before and are dropped, not carried over.
    EXPECT_NEAR(TimeManager::focusedTimeToday(), 0.0f, 1e-4f);
    for (int i = 0; i < 60; ++i)
        StepFrame();
    EXPECT_EQ(dayPassed, 1);
    EXPECT_NEAR(TimeManager::focusedTimeToday(), 1.0f, 0.02f); // one second of frames

    // The same day: the stored count goes on.
    TearDown();
    SetUp();
    Tolvan::PrefsLong("PREFS_FOCUSED_TIME_SAVED_TIME", 0).Value(At(2030, 6, 15, 8, 0, 0).Ticks());
    Tolvan::PrefsFloat("PREFS_FOCUSED_TIME_TODAY", 0.0f).Value(600.0f);
    // The reset dropped the first handler, so it is added again. The counter keeps its 1 from the
    // first part, and staying at 1 shows that no event came this time.
    TimeManager::onLocalDayPassed().Add([&] { ++dayPassed; });
    MakeManager();
    StepUntilFetched();
    StepFrame();
    EXPECT_EQ(dayPassed, 1);
    EXPECT_GE(TimeManager::focusedTimeToday(), 600.0f);
}

// Focused time is kept in memory while the manager runs and must reach the preferences when it is
// destroyed. The stored time lies on the same day as the fixture's clock, so counting goes on from
// 5 s, and 120 frames bring it to about 7.
TEST_F(TimeManagerTest, DestroyingTheManagerStoresTodaysFocusedTime) {
    Tolvan::PrefsLong("PREFS_FOCUSED_TIME_SAVED_TIME", 0).Value(At(2030, 6, 15, 8, 0, 0).Ticks()); // today
    Tolvan::PrefsFloat("PREFS_FOCUSED_TIME_TODAY", 0.0f).Value(5.0f);
    TimeManager* manager = MakeManager();
    StepUntilFetched();
    for (int i = 0; i < 120; ++i)
        StepFrame();
    const float today = TimeManager::focusedTimeToday();
    EXPECT_GT(today, 6.5f);
    Engine::Destroy(manager->sceneObject());
    // The destruction is carried out in this frame. Reading the total before it is valid because
    // the frame adds no more focused time.
    StepFrame();
    EXPECT_FLOAT_EQ(Tolvan::PrefsFloat("PREFS_FOCUSED_TIME_TODAY", 0.0f).Value(), today);
    // The local time of the last update: the frame before the one that tore the manager down.
    EXPECT_NEAR(static_cast<double>(Tolvan::PrefsLong("PREFS_FOCUSED_TIME_SAVED_TIME", 0).Value()),
                static_cast<double>(FakeUtcTicks()), 3.0 * DateTime::TicksPerSecond / 60);
}

TEST_F(TimeManagerTest, AReturnAfterTheTimeOutRaisesTimeOutAndRefetches) {
    TestSupport::TestHttpServer server;
    // Atomic because the handler counts on a server thread while the test reads on its own.
    std::atomic<int> fetches{0};
    server.server().Get("/getTime", [&](const httplib::Request&, httplib::Response& res) {
        ++fetches;
        res.set_content(R"({"currentDateTime":"2024-03-01T12:00:00Z"})", "application/json");
    });
    TimeManager* manager = MakeManager(server.Start() + "/getTime");
    // Set between the two absences below: 0.2 s stays under it and 0.7 s goes over.
    manager->resumeTimeOut = 0.5f;
    StepUntilFetched();
    std::vector<float> returns;
    int timeOuts = 0;
    TimeManager::onReturnToOnline().Add([&](float away) { returns.push_back(away); });
    TimeManager::onTimeOut().Add([&] { ++timeOuts; });

    Engine::Application::SetFocused(false);
    for (int i = 0; i < 12; ++i) // 0.2 s
        StepFrame();
    // Regaining focus raises the event at once, so the results are checked without another frame.
    // The tolerance of 0.02 s is a little more than one frame.
    Engine::Application::SetFocused(true);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_NEAR(returns[0], 0.2f, 0.02f);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_FALSE(manager->isFetching());
    const int before = fetches;

    Engine::Application::SetFocused(false);
    for (int i = 0; i < 42; ++i) // 0.7 s
        StepFrame();
    Engine::Application::SetFocused(true);
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_NEAR(returns[1], 0.7f, 0.02f);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_TRUE(manager->isFetching());
    // The reply needs real time to arrive, so frames alternate with short sleeps, and the count of
    // 2000 keeps a lost reply from hanging the test.
    for (int i = 0; i < 2000 && manager->isFetching(); ++i) {
        StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Exactly one more request: the short absence caused none and the long one did not cause two.
    EXPECT_EQ(fetches, before + 1);
}

// An application pause adds one to the same count as PauseGame, and coming back takes one away if
// the check agrees. The refused return leaves 1; the next pause makes 2 and the allowed return 1
// again, so a ResumeGame is needed to reach 0.
TEST_F(TimeManagerTest, AnApplicationPauseHoldsUntilTheResumeCheckAllows) {
    MakeManager();
    StepUntilFetched();
    bool allow = false;
    TimeManager::onCheckResume().Set([&] { return allow; });
    Engine::Application::SetPaused(true);
    EXPECT_TRUE(TimeManager::isGamePaused());
    Engine::Application::SetPaused(false);
    EXPECT_TRUE(TimeManager::isGamePaused()); // the check said no
    allow = true;
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    EXPECT_TRUE(TimeManager::isGamePaused()); // the first pause is still held
    TimeManager::ResumeGame();
    EXPECT_FALSE(TimeManager::isGamePaused());
}

} // namespace
