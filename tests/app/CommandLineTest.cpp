// The zibber commands refuse a bad number in one plain line: the option, what it expects and
// what was given, never the limits of a C++ type.
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(CommandLineTest, ABadNumberIsRefusedWithWhatTheOptionExpects) {
    struct Case {
        const char* args;
        const char* line; // the first line of what the command prints
    };
    const Case cases[] = {
        {"--frames -1", "--frames: expected a whole number from 0 to 2147483647, not \"-1\""},
        {"--frames abc", "--frames: expected a whole number from 0 to 2147483647, not \"abc\""},
        {"--frames 99999999999",
         "--frames: expected a whole number from 0 to 2147483647, not \"99999999999\""},
        {"--width 0", "--width: expected a whole number from 1 to 16384, not \"0\""},
        {"--height 2.5", "--height: expected a whole number from 1 to 16384, not \"2.5\""},
        {"--safe-insets 0 -4 0 0", "--safe-insets: expected a whole number from 0 to 16384, not \"-4\""},
        {"--seed x", "--seed: expected a whole number from -2147483648 to 2147483647, not \"x\""},
        {"controller --frames -1", "--frames: expected a whole number from 0 to 2147483647, not \"-1\""},
        {"controller --width 0", "--width: expected a whole number from 1 to 16384, not \"0\""},
        {"controller --drag 0.5 right", "--drag: expected a number, not \"right\""},
        {"sim --seed -3", "--seed: expected a whole number from 0 to 4294967295, not \"-3\""},
    };
    for (const Case& c : cases) {
        const TestSupport::CommandResult run =
            TestSupport::RunCommand("'" + std::string(ZIBBER_BINARY) + "' " + c.args + " 2>&1");
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.line) << c.args;
        EXPECT_FALSE(std::regex_search(run.output, std::regex("[0-9]{12}")))
            << c.args << ": no number beyond what was typed\n"
            << run.output;
    }
}

} // namespace
