#include "GameplayFixture.h"

#include "game/tools/Simulation.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Zibber::Simulation;

constexpr const char* kBulletHeader =
    "Key,Group,isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,PosRandomY_Max,MoveSpeed,"
    "RandomSpeed,MoveDirection,RandomDirection,LifeTime,BulletResource\r\n";
constexpr const char* kSpawnHeader =
    "key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID\r\n";

class SimulationTest : public GameplayTest::ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        m_folder = std::filesystem::temp_directory_path() / ("zibber-sim-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        ResourcesFixture::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    // A table folder with one bullet kind (group 1: from the top, straight down, short-lived)
    // and the given spawn rows.
    std::filesystem::path Tables(const std::vector<std::string>& spawnRows) {
        std::ofstream(m_folder / "BulletData.csv", std::ios::binary)
            << kBulletHeader << "1,1,0,0,5.5,-2,2,0,0,3,0,180,0,4,Templates/Bullets/Small\r\n";
        std::ofstream spawn(m_folder / "SpawnData.csv", std::ios::binary);
        spawn << kSpawnHeader;
        for (const std::string& row : spawnRows)
            spawn << row << "\r\n";
        return m_folder;
    }

    static std::vector<nlohmann::json> Lines(const std::string& text) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    static std::string Sim(const Simulation::Options& options, int* code = nullptr) {
        std::ostringstream out;
        std::ostringstream err;
        const int exit = Simulation::Run(options, out, err);
        if (code != nullptr)
            *code = exit;
        return out.str();
    }

    std::filesystem::path m_folder;
};

TEST_F(SimulationTest, TheSameSeedRepeatsTheBatchExactly) {
    Simulation::Options options;
    options.runs = 3;
    options.seed = 42;
    options.bot = Simulation::BOT::DODGE;
    options.maxSeconds = 25.0;
    options.json = true;
    const std::string first = Sim(options);
    EXPECT_EQ(Sim(options), first);
    const auto lines = Lines(first);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["seed"], 43);
    EXPECT_GT(lines[0]["bullets_fired"].get<int>(), 0);
    EXPECT_TRUE(lines[3].contains("summary"));

    // A run replays alone from its own seed.
    options.runs = 1;
    options.seed = 43;
    auto alone = Lines(Sim(options))[0];
    alone["run"] = 2;
    EXPECT_EQ(alone, lines[1]);
}

TEST_F(SimulationTest, AnInvincibleIdleHeroLastsUntilTheTableEndsOrTheTimeLimit) {
    Simulation::Options options;
    options.invincible = true;
    options.json = true;
    options.seed = 1;

    // Finite events at 0 and 1.25, and one at 2.5 repeating every 0.5 s while it fires before
    // 3.9: the table ends with the repetition due at 4.0, late by at most a frame per firing.
    options.tables = Tables({"1,1,0,0,0,0,", "2,1,1.25,0,0,0,", "3,1,2.5,0.5,3.9,0,"});
    auto run = Lines(Sim(options))[0];
    EXPECT_EQ(run["end"], "end of table");
    EXPECT_GE(run["time"].get<double>(), 4.0);
    EXPECT_LE(run["time"].get<double>(), 4.0 + 4.0 / 60.0);
    EXPECT_EQ(run["bullets_fired"], 2 + 4);

    // An endless repetition runs into the limit.
    options.tables = Tables({"1,1,0,0.5,0,0,"});
    options.maxSeconds = 7.5;
    run = Lines(Sim(options))[0];
    EXPECT_EQ(run["end"], "time limit");
    EXPECT_NEAR(run["time"].get<double>(), 7.5, 1.0 / 60.0 + 1e-4);
    EXPECT_GE(run["max_in_flight"].get<int>(), 7); // four seconds of life, two a second
}

TEST_F(SimulationTest, AHeroStandingInTheWayIsHit) {
    Simulation::Options options;
    options.json = true;
    options.seed = 5;
    // Straight down the middle, with no offset: the hero at the centre is in the way. A later
    // event keeps the table from ending before the bullet arrives.
    std::ofstream(m_folder / "BulletData.csv", std::ios::binary)
        << kBulletHeader << "1,1,0,0,5.5,0,0,0,0,3,0,180,0,4,Templates/Bullets/Small\r\n";
    std::ofstream(m_folder / "SpawnData.csv", std::ios::binary)
        << kSpawnHeader << "1,1,0,0,0,0,\r\n2,1,5,0,0,0,\r\n";
    options.tables = m_folder;
    const auto run = Lines(Sim(options))[0];
    EXPECT_EQ(run["end"], "hit");
    // A new copy flies from the frame after its launch, and the contact is seen by the next
    // frame's physics step: two frames on top of the flight to the hero's trigger.
    EXPECT_NEAR(run["time"].get<double>(), (5.5 - 0.09 - 0.12) / 3.0 + 2.0 / 60.0, 1.0 / 60.0);
}

TEST_F(SimulationTest, TheDodgeBotOutlivesAnIdleHeroUnderAimedFire) {
    // A bullet aimed at the hero from a random point of a ring every 0.4 s, for ever.
    std::ofstream(m_folder / "BulletData.csv", std::ios::binary)
        << kBulletHeader << "1,1,1,6,0,0,0,0,360,2.5,0,-1,0,6,Templates/Bullets/Small\r\n";
    std::ofstream(m_folder / "SpawnData.csv", std::ios::binary) << kSpawnHeader << "1,1,0,0.4,0,0,\r\n";
    Simulation::Options options;
    options.tables = m_folder;
    options.runs = 3;
    options.seed = 2;
    options.maxSeconds = 30.0;
    options.json = true;
    const float idle = Lines(Sim(options)).back()["summary"]["median"].get<float>();
    options.bot = Simulation::BOT::DODGE;
    const float dodging = Lines(Sim(options)).back()["summary"]["median"].get<float>();
    EXPECT_LT(idle, 3.0f);
    EXPECT_GT(dodging, 10.0f * idle);
}

// A level kept in its own folder plays with its own bullet templates where the game's
// resources have none, as `zibber tables check` checks it.
TEST_F(SimulationTest, ALevelFolderBringsItsOwnBullets) {
    std::filesystem::create_directories(m_folder / "Templates/Level");
    std::filesystem::copy_file(std::filesystem::path(ZIBBER_RESOURCES_DIR) / "Templates/Bullets/Small.json",
                               m_folder / "Templates/Level/Own.json");
    std::ofstream(m_folder / "BulletData.csv", std::ios::binary)
        << kBulletHeader << "1,1,0,0,5.5,0,0,0,0,3,0,180,0,1,Templates/Level/Own\r\n"
        << "2,1,0,2,5.5,0,0,0,0,3,0,180,0,1,Templates/Bullets/Small\r\n";
    std::ofstream(m_folder / "SpawnData.csv", std::ios::binary) << kSpawnHeader << "1,1,0,0,0,0,\r\n";
    Simulation::Options options;
    options.tables = m_folder;
    options.invincible = true;
    options.json = true;
    options.seed = 3;
    const auto run = Lines(Sim(options))[0];
    EXPECT_EQ(run["bullets_fired"], 2);
    EXPECT_TRUE(Engine::Templates::extraFolder().empty()) << "the lookup is put back after the batch";
}

TEST_F(SimulationTest, UnreadableTablesStopTheBatch) {
    Simulation::Options options;
    options.tables = m_folder / "missing";
    int code = 0;
    EXPECT_EQ(Sim(options, &code), "");
    EXPECT_EQ(code, 2);
    // A spawn table whose key column is misspelt loads empty: refused rather than played.
    Tables({"1,1,0,0,0,0,"});
    std::ofstream(m_folder / "SpawnData.csv", std::ios::binary)
        << "Key,GroupID,SpawnTiming,LoopInterval,LoopEnd,"
           "LoopAngleAdder,RandomGroupID\r\n1,1,0,0,0,0,\r\n";
    options.tables = m_folder;
    EXPECT_EQ(Sim(options, &code), "");
    EXPECT_EQ(code, 2);
}

TEST_F(SimulationTest, TablesSavedWithAByteOrderMarkPlay) {
    Tables({"1,1,0,0,0,0,"});
    for (const char* name : {"BulletData.csv", "SpawnData.csv"}) {
        std::ifstream in(m_folder / name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(m_folder / name, std::ios::binary) << "\xEF\xBB\xBF" << text;
    }
    Simulation::Options options;
    options.tables = m_folder;
    options.invincible = true;
    options.json = true;
    int code = 2;
    const auto lines = Lines(Sim(options, &code));
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["bullets_fired"], 1);
}

TEST_F(SimulationTest, SummaryPercentilesInterpolateBetweenRanks) {
    struct Case {
        std::vector<float> times;
        float median, p10, p90;
    };
    for (const Case& c : {Case{{}, 0, 0, 0}, Case{{7}, 7, 7, 7}, Case{{4, 1, 3, 2}, 2.5f, 1.3f, 3.7f},
                          Case{{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 50, 10, 90}}) {
        const Simulation::Summary s = Simulation::Summarize(c.times);
        EXPECT_EQ(s.runs, static_cast<int>(c.times.size()));
        EXPECT_NEAR(s.median, c.median, 1e-4f);
        EXPECT_NEAR(s.p10, c.p10, 1e-4f);
        EXPECT_NEAR(s.p90, c.p90, 1e-4f);
    }
}

} // namespace
