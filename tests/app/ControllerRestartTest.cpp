// Runs the real zibber command twice over one data folder: the controller chosen in the first
// run is the one that shows in the second.
#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

using DataFolder = PrefsTest::TempFolder;

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs `zibber controller ARGS` with ZIBBER_DATA_DIR set to `data`; the arguments are fixed words.
RunResult RunZibber(const std::filesystem::path& data, const std::string& args) {
    const std::string command = "ZIBBER_DATA_DIR='" + data.string() + "' '" + std::string(ZIBBER_BINARY) +
                                "' controller " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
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

} // namespace
