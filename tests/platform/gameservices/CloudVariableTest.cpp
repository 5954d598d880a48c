/*
 * Settles which of two stamped values a cloud variable keeps. One test runs the bare decision
 * through a table; the others drive a variable through Write, Merge and MarkClean and look at its
 * value, stamp and dirty flag. Write takes a value and the clock's time, Merge a whole entry, and
 * both return whether the new value was taken.
 */
#include "platform/gameservices/CloudVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Platform {
namespace {

struct MergeCase {
    const char* name;
    CloudPolicy policy;
    CloudEntry held;
    CloudEntry incoming;
    bool wins;
};

TEST(CloudVariableTest, IncomingWinsByPolicy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry is a value followed by its stamp. Highest and Lowest ignore the stamp, Latest
    // ignores the value. In the row on types, 2.0 without the f is a double and meets a float.
    const MergeCase cases[] = {
        {"higher wins under Highest", CloudPolicy::Highest, {30.0f, 5}, {50.0f, 1}, true},
        {"lower loses under Highest though later", CloudPolicy::Highest, {50.0f, 1}, {20.0f, 9}, false},
        {"equal keeps held under Highest", CloudPolicy::Highest, {50.0f, 1}, {50.0f, 9}, false},
        {"lower wins under Lowest", CloudPolicy::Lowest, {std::int32_t{7}, 1}, {std::int32_t{3}, 0}, true},
        {"later wins under Latest though lower", CloudPolicy::Latest, {std::int64_t{9}, 1}, {std::int64_t{2}, 2}, true},
        {"tie keeps held under Latest", CloudPolicy::Latest, {std::int64_t{9}, 2}, {std::int64_t{2}, 2}, false},
        {"other type never wins", CloudPolicy::Highest, {1.0f, 1}, {2.0, 9}, false},
        {"NaN never wins", CloudPolicy::Highest, {1.0f, 1}, {nan, 9}, false},
        {"a number replaces a held NaN", CloudPolicy::Lowest, {nan, 1}, {4.0f, 0}, true},
        {"true above false", CloudPolicy::Highest, {false, 1}, {true, 0}, true},
        {"texts by bytes", CloudPolicy::Highest, {std::string("abc"), 1}, {std::string("abd"), 0}, true},
        {"date-times by ticks", CloudPolicy::Highest, {CloudTicks{100}, 1}, {CloudTicks{99}, 5}, false},
    };
    for (const MergeCase& c : cases) {
        EXPECT_EQ(CloudIncomingWins(c.policy, c.held, c.incoming), c.wins) << c.name;
    }
}

TEST(CloudVariableTest, WritesFollowThePolicyAndMarkDirty) {
    CloudVariable best("CLOUD_BEST_RECORD", CloudPolicy::Highest, 0.0f, 0.0f);
    EXPECT_FALSE(best.isDirty());
    EXPECT_TRUE(best.Write(30.0f, 100));
    EXPECT_TRUE(best.isDirty());
    best.MarkClean();
    EXPECT_FALSE(best.Write(20.0f, 200)); // a lower time never lowers the best
    EXPECT_FALSE(best.isDirty());
    // 99 would win as a number, but it is an integer and the variable was created with a float.
    EXPECT_FALSE(best.Write(std::int32_t{99}, 300)); // the variable keeps its type
    EXPECT_EQ(std::get<float>(best.value()), 30.0f);
    // Stamp 1 is older than the write at 100, which does not matter under Highest.
    EXPECT_TRUE(best.Merge({50.0f, 1}));
    EXPECT_EQ(std::get<float>(best.value()), 50.0f);
}

TEST(CloudVariableTest, LatestWriteAlwaysFollowsTheHeldOneEvenWithAClockBehind) {
    CloudVariable name("NAME", CloudPolicy::Latest, std::string("a"), std::string(), 1000);
    // The device clock went back: the game's write must still win, and a download stamped
    // between the two must not undo it.
    EXPECT_TRUE(name.Write(std::string("b"), 500));
    // The held stamp is 1000 and the clock says 500, so the write has to be stamped past 1000.
    EXPECT_GT(name.entry().writtenAtMs, 1000);
    // Had the write kept the stamp 500, this entry at 1000 would win and bring the old text back.
    EXPECT_FALSE(name.Merge({std::string("old"), 1000}));
    EXPECT_EQ(std::get<std::string>(name.value()), "b");
}

} // namespace
} // namespace Platform
