// The best time survives being killed: a child process records a stream of finished runs over the
// device cloud (with a backup every few runs) and is killed with SIGKILL at random moments. After
// every kill the best in the local copy and in the device cloud is one of the recorded times (or
// none yet), never lower than an earlier best, and no database had to be moved aside.
#include "game/GameCloud.h"
#include "game/UserManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/cloud/CloudManager.h"
#include "framework/persistence/SecurePrefs.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/gameservices/DeviceCloud.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr std::uint32_t kRunsPerChild = 100000; // child k records runs k * kRunsPerChild + i

// The time of run `index`: rising slowly with noise, so new bests come often but not always.
float RunTime(std::uint32_t index) {
    const std::uint32_t noise = (index * 2654435761u) >> 22; // 0 .. 1023
    return 1.0f + static_cast<float>(index / kRunsPerChild) * 0.5f + static_cast<float>(index % kRunsPerChild) * 0.01f +
           static_cast<float>(noise) / 1024.0f;
}

// The child: the game's cloud save in the folder, then runs from `first` on until killed. Says
// "ready" through `ready` once the values have loaded.
[[noreturn]] void RecordForever(const std::filesystem::path& folder, std::uint32_t first, int ready) {
    Engine::Application::persistentDataPath(folder);
    Tolvan::SecurePrefs::Reset();
    Engine::PlayerPrefs::Open(folder / "prefs.db");
    Engine::HeadlessBackend::Install();
    Zibber::GameCloud::Build({});
    for (int i = 0; i < 10 && !Tolvan::CloudManager::isDataLoaded(); ++i)
        Engine::Runtime::Step();
    const char byte = Tolvan::CloudManager::isDataLoaded() ? 1 : 0;
    if (::write(ready, &byte, 1) != 1 || byte == 0)
        ::_exit(3);
    for (std::uint32_t index = first;; ++index) {
        Zibber::UserManager::RecordPlay(RunTime(index));
        if (index % 4 == 0)
            Tolvan::CloudManager::SaveCloud(nullptr);
        Engine::Runtime::Step(); // the device cloud saves and submits here
    }
}

struct Stored {
    float local = 0.0f;
    float cloud = 0.0f;
};

Stored ReadStored(const std::filesystem::path& folder) {
    Stored stored;
    Engine::Application::persistentDataPath(folder); // the protected store's key lives there
    Tolvan::SecurePrefs::Reset();
    Engine::PlayerPrefs::Open(folder / "prefs.db");
    stored.local = Tolvan::SecurePrefs::GetFloat(Zibber::UserManager::CLOUD_BEST_RECORD, 0.0f);
    Engine::PlayerPrefs::Close();
    Tolvan::SecurePrefs::Reset();
    Platform::DeviceCloud cloud(folder);
    auto best = cloud.CreateVariable(Zibber::UserManager::CLOUD_BEST_RECORD, Platform::CloudPolicy::Highest, 0.0f, 0.0f);
    cloud.Initialize(true, true, true);
    cloud.Poll();
    stored.cloud = std::get<float>(best->value());
    return stored;
}

TEST(BestRecordCrash, AKilledGameKeepsARecordedBestThatNeverGoesDown) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zibber-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto savedFolder = Engine::Application::persistentDataPath();
    Engine::PlayerPrefs::Close(); // no connection is shared with the children

    std::mt19937 random(20261224u);
    std::set<float> recorded{0.0f};
    Stored best;
    constexpr int kKills = 30;
    int killedWhileRecording = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::uint32_t first = static_cast<std::uint32_t>(kill) * kRunsPerChild;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RecordForever(folder, first, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        const bool ready = ::read(pipeEnds[0], &byte, 1) == 1 && byte == 1;
        ::close(pipeEnds[0]);
        // Some kills land at once (mid-start or mid-save), most after a few dozen runs.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(ready) << "child " << kill << " did not load its values";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child " << kill << " ended by itself";
        ++killedWhileRecording;
        for (std::uint32_t i = 0; i < kRunsPerChild; ++i)
            recorded.insert(RunTime(first + i));

        const Stored now = ReadStored(folder);
        EXPECT_EQ(recorded.count(now.local), 1u) << "kill " << kill << ": local best " << now.local << " was never recorded";
        EXPECT_EQ(recorded.count(now.cloud), 1u) << "kill " << kill << ": cloud best " << now.cloud;
        EXPECT_GE(now.local, best.local) << "kill " << kill << ": the local best went down";
        EXPECT_GE(now.cloud, best.cloud) << "kill " << kill << ": the cloud best went down";
        EXPECT_GE(now.local, now.cloud) << "the cloud only ever holds what the device had";
        best = now;
    }
    EXPECT_EQ(killedWhileRecording, kKills);
    EXPECT_GT(best.local, RunTime(0)) << "the children got to record";
    EXPECT_GT(best.cloud, 0.0f) << "the children got to back up";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << "a database was found unreadable after a kill: " << entry.path();

    Engine::Application::persistentDataPath(savedFolder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
