// The analytics door: readiness after the SDK's check, calls dropped before it, the funnel logged
// once per installation in order however the game jumps ahead, and the check's completion on the
// SDK's own thread published on the main thread.

#include "framework/online/FirebaseManager.h"

#include "support/WorldFixture.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/SecurePrefs.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include "platform/analytics/AnalyticsFile.h"
#include "platform/analytics/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tolvan::FirebaseManager;
using Funnel = Tolvan::FirebaseManager::Funnel;
using Platform::DependencyStatus;

// Records what it is asked; its check answers when the test says (at once by default).
class RecordingSdk final : public Platform::AnalyticsSdk {
public:
    bool answerAtOnce = true;
    // Read when the check is answered, not when it is asked, so a test can still change it while a
    // check is waiting.
    DependencyStatus status = DependencyStatus::AVAILABLE;
    int checks = 0;
    std::vector<std::string> logged; // "name" or "name|parameter=value"

    void Answer() {
        // The callback is moved out before it runs, so one that starts another check can store a
        // new m_pending without destroying the function being executed. Without a waiting check
        // nothing happens.
        if (auto done = std::move(m_pending))
            done(status);
    }

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        ++checks;
        m_pending = std::move(done);
        // Answers inside the call itself, so by default the manager is ready before the call that
        // started it goes on.
        if (answerAtOnce)
            Answer();
    }
    void LogEvent(std::string_view name) override { logged.emplace_back(name); }
    // The typed overloads all end in the same text form, "Score|ms=12345". A double goes through
    // std::to_string and gets six decimals, so 1.5 would read 1.500000.
    void LogEvent(std::string_view name, std::string_view p, std::int64_t v) override {
        Log(name, p, std::to_string(v));
    }
    void LogEvent(std::string_view name, std::string_view p, std::int32_t v) override {
        Log(name, p, std::to_string(v));
    }
    void LogEvent(std::string_view name, std::string_view p, std::string_view v) override {
        Log(name, p, std::string(v));
    }
    void LogEvent(std::string_view name, std::string_view p, double v) override {
        Log(name, p, std::to_string(v));
    }
    void LogEvent(std::string_view name,
                  const std::vector<Platform::AnalyticsParameter>& parameters) override {
        std::string line(name);
        for (const auto& [p, v] : parameters)
            line += "|" + p + "=" + v;
        logged.push_back(line);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        // The prefix keeps user properties apart from events in the one list, which also preserves
        // the order between the two.
        logged.push_back("property " + std::string(name) + "=" + std::string(value));
    }

private:
    void Log(std::string_view name, std::string_view p, const std::string& v) {
        logged.push_back(std::string(name) + "|" + std::string(p) + "=" + v);
    }
    std::function<void(DependencyStatus)> m_pending;
};

std::vector<std::string>& LogLines() {
    // Static so that the log sink, a lambda without captures, can reach it. It outlives a single
    // test, hence the clear in SetUp.
    static std::vector<std::string> lines;
    return lines;
}

class FirebaseManagerTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TestSupport::WorldFixture::SetUp();
        // Opened here and closed in TearDown, but not touched by Restart(), which is how stored
        // values survive the imitated new process.
        Engine::PlayerPrefs::Open({}); // in memory
        Engine::HeadlessBackend::Install();
        LogLines().clear();
        Tolvan::DebugEmpty::SetSink(
            [](Tolvan::LogLevel, std::string_view line) { LogLines().emplace_back(line); });
        sdk = std::make_shared<RecordingSdk>();
        FirebaseManager::SetSdk(sdk);
    }
    void TearDown() override {
        // The sink goes first, so lines written while the world is torn down are not collected.
        Tolvan::DebugEmpty::SetSink(nullptr);
        TestSupport::WorldFixture::TearDown();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
    }

    static void RegisterFiveSteps() {
        for (int i = 1; i <= 5; ++i)
            Funnel::AddStep({i, "STEP_" + std::to_string(i)});
    }
    // A new process on the same installation: the framework's statics go, the preferences stay.
    void Restart() {
        TestSupport::WorldFixture::Fresh();
        Engine::HeadlessBackend::Install();
        // A new recorder starts with an empty list, so what it holds afterwards was logged since
        // the restart.
        sdk = std::make_shared<RecordingSdk>();
        FirebaseManager::SetSdk(sdk);
    }

    // Shared with FirebaseManager, so a test can change its answers and read its records while the
    // manager uses it.
    std::shared_ptr<RecordingSdk> sdk;
};

using Steps = std::vector<std::string>;

TEST_F(FirebaseManagerTest, FunnelLogsTheStepsSkippedWhenTheGameJumpsAheadInOrderOnce) {
    RegisterFiveSteps();
    EXPECT_EQ(Funnel::currentStep(), -1);
    // This first call also starts the service. The check answers at once, so steps 1 to 3 are
    // logged within the same call.
    Funnel::LogStep(3);
    EXPECT_EQ(sdk->logged, (Steps{"STEP_1", "STEP_2", "STEP_3"}));
    EXPECT_EQ(Funnel::currentStep(), 3);
    // Steps at or below the current 3 add nothing; the jump to 5 then logs only 4 and 5.
    Funnel::LogStep(2);
    Funnel::LogStep(3);
    EXPECT_EQ(sdk->logged.size(), 3u);
    Funnel::LogStep(5);
    EXPECT_EQ(sdk->logged, (Steps{"STEP_1", "STEP_2", "STEP_3", "STEP_4", "STEP_5"}));
    EXPECT_EQ(LogLines().back(), "FirebaseManager.Funnel.LogStep(5) - STEP_5");

    // The next start of the game on this installation logs none of them again.
    Restart();
    // The registered steps are statics and have to be added again, while the current step comes
    // back from the preferences. It is already 5, so LogStep(5) has nothing left to log.
    RegisterFiveSteps();
    Funnel::LogStep(5);
    EXPECT_TRUE(sdk->logged.empty());
    EXPECT_EQ(Funnel::currentStep(), 5);
}

TEST_F(FirebaseManagerTest, AStepBeforeReadinessIsNotStoredAndIsLoggedByALaterCall) {
    RegisterFiveSteps();
    sdk->answerAtOnce = false;
    Funnel::LogStep(3);
    EXPECT_TRUE(sdk->logged.empty());
    // Had the step been stored although its events were dropped, the later call would take 1 to 3
    // as done and they would be lost for good.
    EXPECT_EQ(Funnel::currentStep(), -1);
    EXPECT_EQ(sdk->checks, 1); // the call started the service
    EXPECT_TRUE(FirebaseManager::isInitializing());
    sdk->Answer();
    // Being ready does not replay the dropped call; the game has to ask again, and then gets the
    // skipped steps too.
    Funnel::LogStep(3);
    EXPECT_EQ(sdk->logged, (Steps{"STEP_1", "STEP_2", "STEP_3"}));
}

TEST_F(FirebaseManagerTest, StepsAreRegisteredOnceAndEqualNumbersLogInRegistrationOrder) {
    enum class STEP { LOBBY = 1, FIRST_RUN = 2, HIT = 4 };
    // Given out of order: registered in the enumeration's value order.
    Funnel::AddSteps<STEP>({{STEP::HIT, "HIT"}, {STEP::LOBBY, "LOBBY"}, {STEP::FIRST_RUN, "FIRST_RUN"}});
    // Shares its number with HIT but not its name, so it counts as a new step. The next call
    // repeats both number and name and is refused with a log line.
    Funnel::AddStep({4, "END_OF_TABLE"});
    Funnel::AddStep({2, "FIRST_RUN"});
    EXPECT_EQ(LogLines().back(), "FirebaseManager.Funnel.AddStep(FIRST_RUN) is failed! - already exist step");
    ASSERT_EQ(Funnel::stepInfos().size(), 4u);
    EXPECT_EQ(Funnel::stepInfos()[0].name(), "LOBBY");
    Funnel::AddStep({3, "FIRST_RUN"}); // another number: another step
    EXPECT_EQ(Funnel::stepInfos().size(), 5u);

    Funnel::LogStep(STEP::HIT);
    // Registered last, step 3 still comes before both steps numbered 4; only between equal numbers
    // does the order of registration decide, so HIT precedes END_OF_TABLE.
    EXPECT_EQ(sdk->logged, (Steps{"LOBBY", "FIRST_RUN", "FIRST_RUN", "HIT", "END_OF_TABLE"}));
}

TEST_F(FirebaseManagerTest, StepInfoComparesByNumberAndName) {
    const Funnel::StepInfo a{4, "A"};
    EXPECT_EQ(a, (Funnel::StepInfo{4, "A"}));
    EXPECT_FALSE(a == (Funnel::StepInfo{4, "B"}));
    EXPECT_FALSE(a == (Funnel::StepInfo{5, "A"}));
    // The number decides the order: 3 comes before 4 although "Z" sorts after "A".
    EXPECT_TRUE((Funnel::StepInfo{3, "Z"}) < a);
    // The hash uses the number alone, so 4/A and 4/B collide without being equal. That is allowed,
    // since only equal steps are required to have equal hashes.
    EXPECT_EQ(std::hash<Funnel::StepInfo>()(a), std::hash<Funnel::StepInfo>()({4, "B"}));
    EXPECT_EQ(static_cast<int>(a), 4);
    EXPECT_EQ(a.ToString(), "A");
}

TEST_F(FirebaseManagerTest, CallsBeforeReadinessAreDroppedAndStartOneCheck) {
    sdk->answerAtOnce = false;
    FirebaseManager::Analytics::LogEvent("Early");
    FirebaseManager::Analytics::SetUserProperty("GUEST_USER", "true");
    EXPECT_EQ(sdk->checks, 1); // the second call found the start running
    sdk->Answer();
    FirebaseManager::Analytics::LogEvent("ShareApp", {{"ShareType", "link"}, {"ButtonName", "Result"}});
    FirebaseManager::Analytics::LogEvent("Score", "ms", std::int64_t{12345});
    FirebaseManager::Analytics::LogEvent("Level", "n", 3);
    FirebaseManager::Analytics::LogEvent("Kind", "name", "big");
    FirebaseManager::Analytics::SetUserProperty("GUEST_USER", "false");
    // The exact list also proves that "Early" and the first user property were dropped and not
    // queued for later.
    EXPECT_EQ(sdk->logged, (Steps{"ShareApp|ShareType=link|ButtonName=Result", "Score|ms=12345", "Level|n=3",
                                  "Kind|name=big", "property GUEST_USER=false"}));
    EXPECT_EQ(sdk->checks, 1);
}

TEST_F(FirebaseManagerTest, AFailedCheckIsLoggedAndTheNextCallStartsAnother) {
    sdk->status = DependencyStatus::UNAVAILABLE_MISSING;
    FirebaseManager::InitFirebase();
    EXPECT_EQ(FirebaseManager::baseInstance(), nullptr); // ... which asked again
    // A failed check ends the initializing state; if it did not, the next call would take a start
    // to be under way and no further check would begin.
    EXPECT_FALSE(FirebaseManager::isInitializing());
    EXPECT_EQ(sdk->checks, 2);
    // Searched in the whole log and not just at its end, because other lines may follow it.
    EXPECT_NE(std::find(LogLines().begin(), LogLines().end(),
                        "Could not resolve all Firebase dependencies: UnavailableMissing"),
              LogLines().end());
    sdk->status = DependencyStatus::AVAILABLE;
    FirebaseManager::Analytics::LogEvent("Late"); // starts a third check, which answers at once
    EXPECT_EQ(sdk->checks, 3);
    // The event that triggers the successful check is itself logged, as readiness arrives before
    // the call goes on.
    EXPECT_EQ(sdk->logged, (Steps{"Late"}));
}

// The manager's observers hear readiness in its frame step on the main thread, once.
class ReadinessProbe final : public FirebaseManager {
public:
    int initialized = 0;
    // Frame and thread are noted inside the callback, so the test can tell when and where
    // readiness was heard; -1 stands for not yet.
    int frame = -1;
    std::thread::id thread;

protected:
    void OnInitialized() override {
        ++initialized;
        frame = Engine::Time::frameCount();
        thread = std::this_thread::get_id();
    }
};

TEST_F(FirebaseManagerTest, ThreadSafeReadinessFromTheSdksThreadReachesObserversOnTheMainThread) {
    const char* data = std::getenv("ZIBBER_DATA_DIR"); // a run by hand writes to the temporary folder
    const std::filesystem::path path =
        (data != nullptr ? std::filesystem::path(data) : std::filesystem::temp_directory_path()) /
        "online-readiness.jsonl";
    // Removes the file of an earlier run, so that the records read at the end come from this one.
    std::filesystem::remove(path);
    Platform::LocalAnalyticsDesc desc;
    desc.path = path;
    desc.checkDelay = std::chrono::milliseconds(20);
    auto local = std::make_shared<Platform::LocalAnalytics>(desc);
    // Replaces the recorder from SetUp before the probe exists, so its check runs against the
    // local service with the 20 ms delay.
    FirebaseManager::SetSdk(local);
    ReadinessProbe* probe = Engine::SceneObject::Create("Firebase")->AddComponent<ReadinessProbe>();

    const auto start = std::chrono::steady_clock::now();
    // The deadline turns a completion that does not arrive into a failed assertion below instead
    // of an endless loop.
    while (probe->initialized == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        Engine::Runtime::Step();
        FirebaseManager::Analytics::LogEvent("WhileStarting"); // dropped until ready; never waits
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(probe->initialized, 1);
    EXPECT_EQ(probe->thread, std::this_thread::get_id());
    EXPECT_GT(probe->frame, 1); // the check took a while; the probe heard it in a later frame
    EXPECT_TRUE(FirebaseManager::isInitialized().valueSync());
    // Further frames must not announce the same readiness again.
    for (int i = 0; i < 3; ++i)
        Engine::Runtime::Step();
    EXPECT_EQ(probe->initialized, 1);

    FirebaseManager::Analytics::LogEvent("Ready");
    // Flushed before reading, so the event just logged is in the file.
    local->Flush();
    const Platform::AnalyticsFileContents contents = Platform::ReadAnalyticsFile(path);
    ASSERT_FALSE(contents.records.empty());
    // Only the last record is compared: the turn in which the probe hears readiness still logs
    // "WhileStarting" after its step, so the file may hold more than "Ready".
    EXPECT_EQ(contents.records.back().name, "Ready");
}

} // namespace
