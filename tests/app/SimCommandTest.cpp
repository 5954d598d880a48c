// Runs the real `zibber sim` command with values its options refuse: each says what is wrong and
// what it expects, in one line.
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SimCommandTest, RefusedValuesSayWhatIsExpected) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--runs 0", "--runs: \"0\" is not a number of runs: expected a whole number of 1 or more\n"},
        {"--runs -2", "--runs: \"-2\" is not a number of runs: expected a whole number of 1 or more\n"},
        {"--runs 1.5", "--runs: \"1.5\" is not a number of runs: expected a whole number of 1 or more\n"},
        {"--max-seconds 0", "--max-seconds: \"0\" is not a number of seconds: expected a number of seconds above 0\n"},
        {"--max-seconds inf", "--max-seconds: \"inf\" is not a number of seconds: expected a number of seconds above 0\n"},
    };
    for (const Case& c : cases) {
        const auto result =
            TestSupport::RunCommand("'" + std::string(ZIBBER_BINARY) + "' sim " + c.args + " 2>&1 >/dev/null");
        EXPECT_NE(result.exitCode, 0) << c.args;
        EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1), c.message) << result.output;
    }
}

} // namespace
