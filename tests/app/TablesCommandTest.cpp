// Runs the real `zibber tables` command: its exit codes, its default folder and its output.
#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using RunResult = TestSupport::CommandResult;

// Runs `zibber tables ARGS`, standard output only; the arguments are fixed words or paths made by
// the test.
RunResult RunTables(const std::string& args) {
    return TestSupport::RunCommand("'" + std::string(ZIBBER_BINARY) + "' tables " + args + " 2>/dev/null");
}

// A scratch folder with a Tables folder inside, removed at the end of the test.
struct Scratch {
    Scratch() : root(fs::temp_directory_path() / ("zibber-tables-cmd-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "Tables");
    }
    ~Scratch() { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    std::string Quoted(const std::string& relative) const { return "'" + (root / relative).string() + "'"; }
    fs::path root;
};

TEST(TablesCommandTest, CheckPassesTheShippedLevelByDefaultAndFailsABrokenOne) {
    // Without a folder: the resources next to the binary, which the build copies from the tree.
    const RunResult shipped = RunTables("check");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    EXPECT_NE(shipped.output.find("\nok\n"), std::string::npos) << shipped.output;

    Scratch scratch;
    scratch.Write("Tables/BulletData.csv", "Key,Group\r\n1,1\r\n");
    scratch.Write("Tables/SpawnData.csv",
                  "key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID\r\n"
                  "1,4,0,0,0,0,\r\n1,4,0,0,0,0,\r\n");
    const RunResult broken = RunTables("check " + scratch.Quoted("Tables"));
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find("BulletData.csv:1: precache failed: the header lacks \"isCircle\""),
              std::string::npos)
        << broken.output;
    EXPECT_NE(
        broken.output.find("SpawnData.csv:3: row failed and is skipped: key 1 is already used on line 2"),
        std::string::npos)
        << broken.output;
    EXPECT_NE(broken.output.find("SpawnData.csv:2: volley 4 has no rows"), std::string::npos)
        << broken.output;
    EXPECT_NE(broken.output.find("\n3 problems\n"), std::string::npos) << broken.output;
}

TEST(TablesCommandTest, DumpPrintsJsonAndExitsByWhatTheReaderMadeOfTheFile) {
    Scratch scratch;
    scratch.Write("Tables/T.csv", "a,\"b\"\"c\"\r\n1,\r\n");
    const RunResult dump = RunTables("dump " + scratch.Quoted("Tables/T.csv"));
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const auto json = nlohmann::json::parse(dump.output);
    EXPECT_EQ(json["columnIndex"], nlohmann::json::parse(R"({"a": 0, "b\"c": 1})"));
    EXPECT_EQ(json["lineCount"], 2);
    EXPECT_EQ(json["grid"][1], nlohmann::json::parse(R"(["1", "", null])"));

    EXPECT_EQ(RunTables("dump " + scratch.Quoted("Tables/None.csv")).exitCode, 2);

    // Text that is not UTF-8 is shown and named, never a crash.
    scratch.Write("Tables/Bytes.csv", "a,\xff\r\n1,\xfe\r\n");
    const RunResult bytes = RunTables("dump " + scratch.Quoted("Tables/Bytes.csv"));
    ASSERT_EQ(bytes.exitCode, 0) << bytes.output;
    EXPECT_EQ(nlohmann::json::parse(bytes.output)["notUtf8"].size(), 2u);
    EXPECT_NE(RunTables("dump").exitCode, 0); // FILE is required
}

} // namespace
