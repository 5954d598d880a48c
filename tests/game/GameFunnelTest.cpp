// The game's funnel over the real analytics door and the local SDK: a first run that lasts 30
// seconds logs every step before it in order, and the steps a session reaches while the service
// is still starting are logged once it is ready.

#include "game/record/GameFunnel.h"
#include "game/run/PlayManager.h"

#include "framework/online/FirebaseManager.h"
#include "framework/persistence/SecurePrefs.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/analytics/AnalyticsFile.h"
#include "platform/analytics/LocalAnalytics.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Zibber::PlayManager;

// Each test calls UseSdk once after SetUp; until then m_sdk is empty and Logged would dereference
// null.
class GameFunnelTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::PlayerPrefs::Open({});
        Engine::HeadlessBackend::Install();
        const char* data = std::getenv("ZIBBER_DATA_DIR");
        // The file carries the running test's name, so the tests of this fixture never read each
        // other's records.
        m_path = (data != nullptr ? std::filesystem::path(data) : std::filesystem::temp_directory_path()) /
                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".jsonl");
        // A file left by an earlier run would put its old names in front of the ones Logged
        // compares.
        std::filesystem::remove(m_path);
    }
    // The base tears down while the prefs are still open, so anything it still runs finds them.
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
    }

    // The local SDK on this test's file; a delay of 0 is test mode (ready at once).
    void UseSdk(std::chrono::milliseconds delay) {
        Platform::LocalAnalyticsDesc desc;
        desc.path = m_path;
        desc.testMode = delay.count() == 0;
        desc.checkDelay = delay;
        m_sdk = std::make_shared<Platform::LocalAnalytics>(desc);
        // The SDK is in place before the manager component is added, so the manager has it from
        // its first callback.
        Tolvan::FirebaseManager::SetSdk(m_sdk);
        Engine::SceneObject* object = Engine::SceneObject::Create("Services");
        object->AddComponent<PlayManager>();
        object->AddComponent<Tolvan::FirebaseManager>();
        object->AddComponent<Zibber::GameFunnel>();
    }
    // Returns every name in the file so far, oldest first, not just the new ones. The flush comes
    // first because the names are read back from disk.
    std::vector<std::string> Logged() {
        m_sdk->Flush();
        std::vector<std::string> names;
        for (const Platform::AnalyticsRecord& record : Platform::ReadAnalyticsFile(m_path).records)
            names.push_back(record.name);
        return names;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }

    std::filesystem::path m_path;
    std::shared_ptr<Platform::LocalAnalytics> m_sdk;
};

TEST_F(GameFunnelTest, AFirstRunOfThirtySecondsLogsEveryStepBeforeItInOrderOnce) {
    UseSdk(std::chrono::milliseconds(0));
    Frames(1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"FUNNEL_01_LOBBY"}));
    PlayManager::ReqStartPlay();
    // 1860 frames, which is 31 seconds at 60 frames a second: one past the 30 second step.
    Frames(31 * 60);
    PlayManager::ReqResultPlay();
    PlayManager::ReqExitPlay();
    PlayManager::ReqStartPlay();
    Frames(2);
    // The first run passes 30 seconds before its result, yet FUNNEL_05 comes last: a step waits
    // for those before it. Comparing the whole list also catches a step logged twice, such as
    // FUNNEL_02 at the second start.
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"FUNNEL_01_LOBBY", "FUNNEL_02_FIRST_RUN", "FUNNEL_03_FIRST_RESULT",
                                        "FUNNEL_04_SECOND_RUN", "FUNNEL_05_SURVIVED_30S"}));
}

TEST_F(GameFunnelTest, ThreadSafeStepsReachedWhileTheServiceStartsAreLoggedOnceItIsReady) {
    UseSdk(std::chrono::milliseconds(30));
    Frames(1);
    PlayManager::ReqStartPlay(); // before the check has answered: not logged yet
    EXPECT_TRUE(Logged().empty());
    const auto start = std::chrono::steady_clock::now();
    // The check delay is real time, so frames alone may not outlast it; the loop sleeps between
    // them. The 10 second limit keeps a service that never gets ready from hanging the test.
    while (!Tolvan::FirebaseManager::isInitialized().valueSync() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Logged(), (std::vector<std::string>{"FUNNEL_01_LOBBY", "FUNNEL_02_FIRST_RUN"}));
    PlayManager::ReqResultPlay();
    PlayManager::ReqExitPlay();
    PlayManager::ReqStartPlay();
    // No frame runs after these requests, so with the service ready a step is logged from the
    // request itself.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"FUNNEL_01_LOBBY", "FUNNEL_02_FIRST_RUN",
                                                  "FUNNEL_03_FIRST_RESULT", "FUNNEL_04_SECOND_RUN"}));
}

} // namespace
