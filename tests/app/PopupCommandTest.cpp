// Runs the real zibber command's popup view over a data folder: each popup opens over the lobby,
// the language chosen in one run is the one of the next, and a bad language number or popup name
// is refused without touching the stored language.
#include "CommandRun.h"
#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using TestSupport::CommandResult;

// Runs `zibber popup ARGS` headless with ZIBBER_DATA_DIR set to `data`; the arguments are fixed words.
CommandResult RunPopup(const std::filesystem::path& data, const std::string& args) {
    // An English system: the first language when none is stored.
    return TestSupport::RunCommand("LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 ZIBBER_DATA_DIR='" + data.string() +
                                   "' '" + std::string(ZIBBER_BINARY) +
                                   "' popup --frames 5 " + args + " 2>&1");
}

TEST(PopupCommandTest, EachPopupOpensAndTheLanguageOutlivesTheRun) {
    PrefsTest::TempFolder data;
    for (const char* show : {"options", "pause", "language", "ok"}) {
        const CommandResult run = RunPopup(data.path(), std::string("--show ") + show);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, std::string("popup: ") + show + " open, language en-US\n");
    }
    EXPECT_EQ(RunPopup(data.path(), "--language 3").output, "popup: options open, language zh-TW\n");
    EXPECT_EQ(RunPopup(data.path(), "").output, "popup: options open, language zh-TW\n");
}

TEST(PopupCommandTest, ABadLanguageNumberOrPopupIsRefused) {
    PrefsTest::TempFolder data;
    const CommandResult number = RunPopup(data.path(), "--language 5");
    EXPECT_NE(number.exitCode, 0);
    EXPECT_NE(number.output.find("--language"), std::string::npos) << number.output;
    const CommandResult name = RunPopup(data.path(), "--show settings");
    EXPECT_EQ(name.exitCode, 2);
    EXPECT_NE(name.output.find("unknown popup"), std::string::npos) << name.output;
}

} // namespace
