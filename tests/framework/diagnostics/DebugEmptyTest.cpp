/*
 * Checks how log text is built from numbered placeholders and whether finished lines reach the
 * installed sink.
 */
#include "framework/diagnostics/DebugEmpty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;
// The sink is a plain function without state of its own, so the lines go to a global that the test
// clears first.
void RecordingSink(Tolvan::LogLevel, std::string_view line) { g_lines.emplace_back(line); }

TEST(FormatIndexed, ReplacesNumberedPlaceholdersAndKeepsUnmatchedOnes) {
    struct Case {
        const char* format;
        std::string expected;
    };
    // With Tables/A as {0} and 3 as {1}, placeholders may repeat or swap; {2} has no argument and
    // stays, and doubled braces become single ones.
    const Case cases[] = {
        {"load row failed. table = [{0}], row = [{1}]", "load row failed. table = [Tables/A], row = [3]"},
        {"{1}{0}{1}", "3Tables/A3"},
        {"missing {2} and {x} and {", "missing {2} and {x} and {"},
        {"{{0}} literal", "{0} literal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tolvan::FormatIndexed(c.format, "Tables/A", 3), c.expected) << c.format;
}

TEST(DebugEmpty, DropsLinesWithoutSinkAndRoutesThemWithOne) {
    g_lines.clear();
    Tolvan::DebugEmpty::SetSink(nullptr);
    Tolvan::Debug::LogErrorFormat("dropped {0}", 1);
    EXPECT_TRUE(g_lines.empty());

    Tolvan::DebugEmpty::SetSink(&RecordingSink);
    Tolvan::Debug::LogWarningFormat("TimeManager.FetchServerTime() - {0} {1}", "Started", true);
    Tolvan::DebugEmpty::Assert(false, "checked {0}", 2.5);
    Tolvan::DebugEmpty::SetSink(nullptr);
    ASSERT_EQ(g_lines.size(), 2u);
    // A bool is written as True, with a capital.
    EXPECT_EQ(g_lines[0], "TimeManager.FetchServerTime() - Started True");
    EXPECT_EQ(g_lines[1], "checked 2.5");
}

} // namespace
