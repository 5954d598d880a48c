// The device cloud: completions only from Poll, saves and loads merged by policy across
// installations of one data folder, a leaderboard per id, and bad files and rows kept out.
#include "platform/gameservices/DeviceCloud.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Platform::CloudPolicy;
using Platform::DeviceCloud;

// Gives each test a data folder of its own. Clouds opened over it one after another stand for
// installations that share it, and heard collects what their callbacks report.
class DeviceCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id parts parallel runs, and the counter parts the tests within one run.
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("zibber-devicecloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override {
        // With an error code the call reports failure instead of throwing, so a leftover file does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A signed-in cloud over the folder, with `heard` noting its events.
    std::unique_ptr<DeviceCloud> Open() {
        auto cloud = std::make_unique<DeviceCloud>(m_folder);
        Platform::GameServicesEvents events;
        // The callbacks capture the fixture and not the cloud, so the events of several clouds in
        // one test end up in one list, in the order they came.
        events.onInitializeComplete = [this] { heard.push_back("initialized"); };
        events.onSignedInChanged = [this](bool in) { heard.push_back(in ? "signed in" : "signed out"); };
        events.onCloudSaveComplete = [this](bool ok) { heard.push_back(ok ? "saved" : "save failed"); };
        events.onCloudLoadComplete = [this](bool ok) { heard.push_back(ok ? "loaded" : "load failed"); };
        events.onNewCloudValues = [this](const std::vector<std::string>& keys) {
            for (const std::string& key : keys)
                heard.push_back("new " + key);
        };
        cloud->SetEvents(std::move(events));
        return cloud;
    }
    // The second argument asks for automatic sign-in, the third for a load after it; that is off
    // here, so a test's own Load is the first. Poll has to follow, since the sign-in takes effect
    // only there.
    static void SignIn(DeviceCloud& cloud) {
        cloud.Initialize(true, true, false);
        cloud.Poll();
    }
    // The float a fresh installation over the folder loads for `key` (starting from `initial`).
    float LoadedFloat(const std::string& key, CloudPolicy policy, float initial = 0.0f) {
        auto cloud = Open();
        // Created before the load, so the starting value takes part in the merge: with 60 here and
        // 50 stored, Highest gives back 60.
        auto variable = cloud->CreateVariable(key, policy, initial, 0.0f);
        SignIn(*cloud);
        cloud->Load();
        cloud->Poll();
        return std::get<float>(variable->value());
    }
    // Acts as a whole installation: opens a cloud, signs in, saves and closes it again before
    // returning. Two calls in a row therefore meet only through the folder.
    void SaveFloat(const std::string& key, CloudPolicy policy, float value, std::int64_t atMs) {
        auto cloud = Open();
        auto variable = cloud->CreateVariable(key, policy, value, 0.0f);
        // Only Latest settles by this stamp. Under Highest an equal value keeps the entry already
        // held, and the value alone decides.
        variable->Merge(Platform::CloudEntry{value, atMs}); // stamps the write time
        SignIn(*cloud);
        cloud->Save();
        cloud->Poll();
    }

    std::filesystem::path m_folder;
    std::vector<std::string> heard;
};

// Initialize, Save and Load return before anything is reported. Their callbacks run inside Poll,
// those of Save and Load in the order of the calls.
TEST_F(DeviceCloudTest, CompletionsComeFromPollInTheServicesOrder) {
    auto cloud = Open();
    auto best = cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Highest, 0.0f, 0.0f);
    // The same pointer comes back, so all holders of a key see one value and one dirty flag.
    EXPECT_EQ(cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Highest, 0.0f, 0.0f), best)
        << "one variable per key";
    EXPECT_EQ(cloud->displayName(), "device cloud");
    cloud->Initialize(true, true, true);
    EXPECT_TRUE(heard.empty()) << "nothing inside the call";
    EXPECT_FALSE(cloud->isSignedIn());
    cloud->Poll();
    // The load falls between sign-in and the end of initialization, so whoever waits for the last
    // event finds the stored values already merged.
    EXPECT_EQ(heard, (std::vector<std::string>{"signed in", "loaded", "initialized"}));
    EXPECT_TRUE(cloud->isSignedIn());

    heard.clear();
    cloud->Save();
    cloud->Load();
    EXPECT_TRUE(heard.empty());
    cloud->Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"saved", "loaded"}));
}

TEST_F(DeviceCloudTest, SavesAndLoadsSettleByPolicy) {
    SaveFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest, 50.0f, 1000);
    // The later save of 20 has to be merged with the stored 50, not written over it.
    SaveFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest, 20.0f, 2000); // a stale installation comes back
    EXPECT_EQ(LoadedFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest), 50.0f);
    EXPECT_EQ(LoadedFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest, 60.0f), 60.0f) << "a higher value held stays";

    SaveFloat("CLOUD_LOW", CloudPolicy::Lowest, 20.0f, 1000);
    SaveFloat("CLOUD_LOW", CloudPolicy::Lowest, 50.0f, 2000);
    // Starts from 100 because the default of 0 is lower than the stored 20 and would win under
    // Lowest.
    EXPECT_EQ(LoadedFloat("CLOUD_LOW", CloudPolicy::Lowest, 100.0f), 20.0f);

    SaveFloat("CLOUD_LAST", CloudPolicy::Latest, 50.0f, 2000);
    // Saved second but stamped 1000 against 2000: the stamp decides, not the order of the saves.
    SaveFloat("CLOUD_LAST", CloudPolicy::Latest, 20.0f, 1000); // an older write
    EXPECT_EQ(LoadedFloat("CLOUD_LAST", CloudPolicy::Latest), 50.0f);
    SaveFloat("CLOUD_LAST", CloudPolicy::Latest, 20.0f, 3000);
    EXPECT_EQ(LoadedFloat("CLOUD_LAST", CloudPolicy::Latest), 20.0f);
}

TEST_F(DeviceCloudTest, EveryTypeComesBackAsSaved) {
    // 1 << 40 does not fit in 32 bits. The text has a zero byte in its middle and needs the
    // explicit length 3 to keep what follows. -0.0f differs from 0.0f only in its sign bit.
    const std::vector<Platform::CloudScalar> values{true, std::int32_t{-7}, std::int64_t{1} << 40, -0.0f, 2.5,
                                                   std::string("a\0b", 3), Platform::CloudTicks{638000000000000000}};
    {
        // The block ends this cloud before the next one opens the folder, so the values read later
        // can only come from what was stored.
        auto cloud = Open();
        for (std::size_t i = 0; i < values.size(); ++i)
            cloud->CreateVariable("V" + std::to_string(i), CloudPolicy::Latest, values[i], values[i])->Write(values[i], 5);
        SignIn(*cloud);
        cloud->Save();
        cloud->Poll();
    }
    auto cloud = Open();
    std::vector<std::shared_ptr<Platform::CloudVariable>> loaded;
    for (std::size_t i = 0; i < values.size(); ++i) {
        Platform::CloudScalar blank = values[i];
        // Resets the scalar to the blank value of the type it already holds. Assigning a fresh
        // CloudScalar would switch it to the variant's first alternative, and a stored value of
        // another type is left out on loading.
        std::visit([](auto& v) { v = std::decay_t<decltype(v)>{}; }, blank);
        loaded.push_back(cloud->CreateVariable("V" + std::to_string(i), CloudPolicy::Latest, blank, blank));
    }
    SignIn(*cloud);
    cloud->Load();
    cloud->Poll();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(loaded[i]->value() == values[i]) << "variable " << i;
    // -0.0f == 0.0f is true, so the comparison above cannot notice a lost sign. Index 3 is the
    // -0.0f.
    EXPECT_TRUE(std::signbit(std::get<float>(loaded[3]->value()))) << "floats come back bit for bit";
}

TEST_F(DeviceCloudTest, ACorruptDatabaseIsMovedAsideAndSaidOnce) {
    std::filesystem::create_directories(m_folder);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the cloud opens it.
    std::ofstream(m_folder / DeviceCloud::FILE_NAME) << std::string(4096, 'x');
    // Capturing starts before Open because the message is printed while the cloud is being
    // constructed.
    testing::internal::CaptureStderr();
    auto cloud = Open();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(cloud->isOpen());
    ASSERT_FALSE(cloud->movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(cloud->movedAsidePath())) << "kept, not deleted";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("started afresh"), std::string::npos) << said;
    auto best = cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Highest, 0.0f, 0.0f);
    best->Write(12.5f, 1);
    SignIn(*cloud);
    cloud->Save();
    cloud->Poll();
    EXPECT_EQ(heard.back(), "saved");
    // Closed first, so the cloud opened by LoadedFloat depends on the folder alone.
    cloud.reset();
    EXPECT_EQ(LoadedFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest), 12.5f);
}

TEST_F(DeviceCloudTest, AStoredValueOfAnotherTypeIsLeftOutAndSaidOnce) {
    {
        auto cloud = Open();
        // Stores a text under the key that the second cloud declares as a float.
        cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Latest, std::string("fast"), std::string())
            ->Write(std::string("fast"), 1);
        SignIn(*cloud);
        cloud->Save();
        cloud->Poll();
    }
    auto cloud = Open();
    auto best = cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Highest, 12.5f, 0.0f);
    SignIn(*cloud);
    testing::internal::CaptureStderr();
    cloud->Load();
    // The second load meets the same row again and must stay silent: one line of output for both.
    cloud->Load();
    cloud->Poll();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::get<float>(best->value()), 12.5f);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(heard.back(), "loaded") << "the rest of the save still loads";
    // 13 beats the held 12.5 under Highest, so the write is taken and there is a new value to
    // save.
    best->Write(13.0f, 2);
    cloud->Save(); // the game's typed value replaces the foreign row
    cloud->Poll();
    cloud.reset();
    EXPECT_EQ(LoadedFloat("CLOUD_BEST_RECORD", CloudPolicy::Highest), 13.0f);
}

TEST_F(DeviceCloudTest, ALeaderboardKeepsTheBestValidScorePerPlayer) {
    auto cloud = Open();
    std::vector<bool> kept;
    // The callback tells whether a score was valid, not whether it is a new best: 5000 after 7000
    // still reports true. MAX_SCORE itself is allowed, one more is not, and neither is -1.
    for (const std::int64_t score : {std::int64_t{7000}, std::int64_t{5000}, std::int64_t{-1},
                                     DeviceCloud::MAX_SCORE + 1, DeviceCloud::MAX_SCORE})
        cloud->SubmitScore("SURVIVAL_TIME", score, [&kept](bool ok) { kept.push_back(ok); });
    // A null callback is accepted, and the score belongs to another board, so it must not show up
    // in the page below.
    cloud->SubmitScore("OTHER", 1, nullptr);
    EXPECT_TRUE(kept.empty());
    cloud->Poll();
    EXPECT_EQ(kept, (std::vector<bool>{true, true, false, false, true}));

    Platform::LeaderboardPage page;
    // page is captured by reference and filled during the Poll below, so it has to stay in scope
    // until then.
    cloud->LoadScores("SURVIVAL_TIME", 10, [&page](bool ok, const Platform::LeaderboardPage& got) {
        EXPECT_TRUE(ok);
        page = got;
    });
    cloud->Poll();
    // Three scores were accepted, yet there is one row: a player has a single entry, holding the
    // highest.
    ASSERT_EQ(page.top.size(), 1u);
    EXPECT_EQ(page.top[0].score, DeviceCloud::MAX_SCORE);
    EXPECT_EQ(page.player.rank, 1);
    EXPECT_EQ(page.player.playerName, DeviceCloud::PLAYER_NAME);
}

TEST_F(DeviceCloudTest, NothingIsSavedOrLoadedBeforeSignIn) {
    auto cloud = Open();
    cloud->CreateVariable("CLOUD_BEST_RECORD", CloudPolicy::Highest, 9.0f, 0.0f);
    // Refused calls are answered through Poll as well, so a caller waiting for the completion is
    // not left hanging.
    cloud->Save();
    cloud->Load();
    cloud->Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"save failed", "load failed"}));
    cloud->Initialize(true, false, true); // no automatic sign-in: no load either
    cloud->Poll();
    EXPECT_EQ(heard.back(), "initialized");
    // Starts as false, so it can only become true if the callback ran and reported a sign-in.
    bool answered = false;
    cloud->SignIn([&answered](bool in) { answered = in; });
    cloud->Poll();
    EXPECT_TRUE(answered);
}

} // namespace
