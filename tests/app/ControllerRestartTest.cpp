// Runs the real zibber command over a data folder: the controller chosen in one run is the one
// that shows in the next, and touches on the shown panel steer the hero of the game scene.
#include "CommandRun.h"
#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/math/Math.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using DataFolder = PrefsTest::TempFolder;

using RunResult = TestSupport::CommandResult;

// Runs `zibber controller ARGS` with ZIBBER_DATA_DIR set to `data`; the arguments are fixed words.
RunResult RunZibber(const std::filesystem::path& data, const std::string& args) {
    return TestSupport::RunCommand("ZIBBER_DATA_DIR='" + data.string() + "' '" + std::string(ZIBBER_BINARY) +
                                   "' controller " + args + " 2>&1");
}

TEST(ControllerRestartTest, TheChosenControllerShowsAgainAfterARestart) {
    DataFolder data;
    const RunResult first = RunZibber(data.path(), "");
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, "controller: arrow\n") << "a first start shows the arrows";

    for (const char* name : {"gyro", "pad", "arrow"}) {
        const RunResult choose = RunZibber(data.path(), std::string("--choose ") + name);
        EXPECT_EQ(choose.exitCode, 0) << choose.output;
        const RunResult restart = RunZibber(data.path(), "");
        EXPECT_EQ(restart.exitCode, 0) << restart.output;
        EXPECT_EQ(restart.output, std::string("controller: ") + name + "\n");
    }
}

TEST(ControllerRestartTest, AnotherDataFolderKeepsItsOwnChoice) {
    DataFolder chosen;
    DataFolder other;
    ASSERT_EQ(RunZibber(chosen.path(), "--choose pad").exitCode, 0);
    EXPECT_EQ(RunZibber(other.path(), "").output, "controller: arrow\n");
    EXPECT_EQ(RunZibber(chosen.path(), "").output, "controller: pad\n");
}

TEST(ControllerRestartTest, AnUnknownNameIsRefusedAndChangesNothing) {
    DataFolder data;
    ASSERT_EQ(RunZibber(data.path(), "--choose gyro").exitCode, 0);
    const RunResult refused = RunZibber(data.path(), "--choose sideways");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("unknown controller"), std::string::npos) << refused.output;
    EXPECT_EQ(RunZibber(data.path(), "").output, "controller: gyro\n");
}

TEST(ControllerRestartTest, AReadOnlyDataFolderStillShowsTheChosenController) {
    DataFolder data;
    ASSERT_EQ(RunZibber(data.path(), "--choose gyro").exitCode, 0);
    // The folder and the store's files may not be written. Root writes anywhere whatever the
    // modes say, so as root the next run is nobody's: nobody owns the folder and the key file
    // (which only its owner may read) but not the store's files.
    std::string asOwner;
    if (::geteuid() == 0) {
        if (::access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "no setpriv to drop root's rights";
        ASSERT_EQ(::chown((data.path() / "prefs.key").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(data.path().c_str(), 65534, 65534), 0);
        asOwner = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        if (entry.path().filename().string().rfind("prefs.db", 0) == 0) {
            ASSERT_EQ(::chmod(entry.path().c_str(), 0444), 0) << entry.path();
        }
    }
    ASSERT_EQ(::chmod(data.path().c_str(), 0555), 0);
    const RunResult run = TestSupport::RunCommand("ZIBBER_DATA_DIR='" + data.path().string() + "' " + asOwner +
                                                  "'" + std::string(ZIBBER_BINARY) + "' controller 2>&1");
    ::chmod(data.path().c_str(), 0755);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("controller: gyro\n"), std::string::npos) << run.output;
    std::size_t told = 0;
    for (std::size_t at = run.output.find("will not last"); at != std::string::npos;
         at = run.output.find("will not last", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << run.output;
}

// The hero's position from a line "hero: X Y"; NaN when there is none.
Engine::Vector2 HeroOf(const std::string& output) {
    const std::size_t at = output.find("hero: ");
    Engine::Vector2 hero{std::nanf(""), std::nanf("")};
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "hero: %f %f", &hero.x, &hero.y);
    return hero;
}

TEST(ControllerSteerTest, TouchesOnTheShownPanelMoveTheHero) {
    // A run at 3 units per second (0.05 a frame) inside the 720 x 1280 screen's circle of radius 2;
    // the finger lands, slides for 4 frames, then stays for --frames frames.
    struct Case {
        const char* args;
        Engine::Vector2 hero;
    };
    const Case cases[] = {
        {"--choose arrow --hold left --frames 30", {-1.75f, 0.0f}}, // held from the landing: 35 frames
        {"--choose arrow --hold up --frames 60", {0.0f, 2.0f}},     // held onto the circle's edge
        {"--choose pad --drag 0.5 0 --frames 60", {1.5625f, 0.0f}}, // out to half speed, then 60 frames
        {"--choose pad --drag 0.05 0 --frames 60", {0.0f, 0.0f}},   // inside the dead zone
        {"--choose gyro --hold up --frames 30", {0.0f, 0.0f}},      // no arrows on the tilt panel
    };
    DataFolder data;
    for (const Case& c : cases) {
        const RunResult run = RunZibber(data.path(), c.args);
        ASSERT_EQ(run.exitCode, 0) << c.args << "\n" << run.output;
        const Engine::Vector2 hero = HeroOf(run.output);
        EXPECT_NEAR(hero.x, c.hero.x, 0.02f) << c.args << "\n" << run.output;
        EXPECT_NEAR(hero.y, c.hero.y, 0.02f) << c.args << "\n" << run.output;
    }
}

} // namespace
