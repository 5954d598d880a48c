// Runs the real `zibber analytics` over files of two installations: the event counts, the funnel
// step by step, and a last line cut short said once on the error stream.
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The test writes small event files for installations "a" and "b" into a fresh folder, runs the
// real command over them several times and compares its tables and messages. The folder has a
// fixed name under the data or temporary directory, so it is wiped first: files left by an earlier
// run are gone before new ones are written.
std::filesystem::path Folder() {
    const char* data = std::getenv("ZIBBER_DATA_DIR");
    const std::filesystem::path folder =
        (data != nullptr ? std::filesystem::path(data) : std::filesystem::temp_directory_path()) /
        "analytics-command";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Makes one whole record with its line end, so that calls can be streamed one after another.
std::string Event(const char* install, const char* name) {
    return std::string(R"({"time":0,"install":")") + install + R"(","kind":"event","name":")" + name +
           "\"}\n";
}

TEST(AnalyticsCommandTest, CountsEventsAndShowsTheFunnelOfSeveralInstallations) {
    const std::filesystem::path folder = Folder();
    std::ofstream(folder / "a.jsonl") << Event("a", "FUNNEL_01_LOBBY") << Event("a", "FUNNEL_02_FIRST_RUN")
                                      << Event("a", "ShareApp") << Event("a", "ShareApp");
    // The second record stops inside a value and has no line end, like a write that was
    // interrupted.
    std::ofstream(folder / "b.jsonl") << Event("b", "FUNNEL_01_LOBBY") << R"({"install":"b","kind":"ev)";
    const std::string files =
        " --file '" + (folder / "a.jsonl").string() + "' --file '" + (folder / "b.jsonl").string() + "'";
    const std::string binary = "'" + std::string(ZIBBER_BINARY) + "' analytics";

    const auto counts = TestSupport::RunCommand(binary + files + " 2>/dev/null");
    EXPECT_EQ(counts.exitCode, 0);
    // Events and installations differ on purpose: ShareApp comes twice from "a" alone, so 2 and 1,
    // while the lobby comes once from each, so 2 and 2.
    EXPECT_EQ(counts.output, "  events  installations  name\n"
                             "       2              2  FUNNEL_01_LOBBY\n"
                             "       2              1  ShareApp\n"
                             "       1              1  FUNNEL_02_FIRST_RUN\n");

    const auto funnel = TestSupport::RunCommand(binary + " --funnel" + files + " 2>/dev/null");
    EXPECT_EQ(funnel.exitCode, 0);
    EXPECT_NE(funnel.output.find("   1  FUNNEL_01_LOBBY                       2       100.0%    100.0%\n"),
              std::string::npos)
        << funnel.output;
    // One of the two installations reached this step, hence 50.0% in both columns; the next step
    // has none and still gets a row.
    EXPECT_NE(funnel.output.find("   2  FUNNEL_02_FIRST_RUN                   1        50.0%     50.0%\n"),
              std::string::npos)
        << funnel.output;
    EXPECT_NE(funnel.output.find("   3  FUNNEL_03_FIRST_RESULT                0         0.0%      0.0%\n"),
              std::string::npos)
        << funnel.output;

    // The order of the redirections matters: the error stream takes over the pipe first, then
    // standard output is dropped, so only the message is collected.
    const auto said = TestSupport::RunCommand(binary + files + " 2>&1 >/dev/null");
    EXPECT_EQ(said.output,
              "zibber: " + (folder / "b.jsonl").string() +
                  ": its last line was cut short (the game stopped while writing it); skipped\n");

    // A file that does not exist fails the command, whereas the cut line above left the exit code
    // at 0.
    const auto missing =
        TestSupport::RunCommand(binary + " --file '" + (folder / "none.jsonl").string() + "' 2>&1");
    EXPECT_EQ(missing.exitCode, 1);
}

} // namespace
