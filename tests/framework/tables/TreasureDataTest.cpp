// Weighted reward tables: column resolution, group building and picks at their boundaries.

#include "framework/tables/TreasureData.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Adds nothing of its own: columns, parsing, groups and picks all come from the base class.
class Reward : public Tolvan::TreasureData<Reward> {};

// Group 1: weights 1 and 3. Group 2: an empty weight cell first, then 2. Group 3: 1, 0, 1.
constexpr const char* kTable = "Key,Group,Weight,RewardID,RewardCount\r\n"
                               "1,1,1,100,5\r\n"
                               "2,1,3,101,6\r\n"
                               "3,2,,200,1\r\n"
                               "4,2,2,201,2\r\n"
                               "5,3,1,300,1\r\n"
                               "6,3,0,301,1\r\n"
                               "7,3,1,302,1\r\n";

class TreasureDataTest : public ::testing::Test {
protected:
    // Loads the table anew for each test, since rows and groups are static and another test may
    // have replaced them. If the load fails, the test body does not run.
    void SetUp() override { ASSERT_TRUE(Reward::LoadData(kTable)); }
};

TEST_F(TreasureDataTest, RowsReadEveryColumnAndEmptyCellsAsZero) {
    const auto row = Reward::GetDataInternal(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->groupID(), 1);
    EXPECT_EQ(row->weight(), 3.0f);
    EXPECT_EQ(row->rewardID(), 101);
    EXPECT_EQ(row->rewardCount(), 6);
    // The weight cell of row 3 is empty.
    EXPECT_EQ(Reward::GetDataInternal(3)->weight(), 0.0f);
    EXPECT_EQ(Reward::GetGroupData(1)->totalWeight(), 4.0f);
    EXPECT_EQ(Reward::GetGroupData(3)->treasureList().size(), 3u);
}

TEST_F(TreasureDataTest, PicksTheFirstRowWhoseRunningSumReachesTheDraw) {
    struct Case {
        int group;
        float draw;
        int expectedKey;
    };
    // Group 1 has running sums 1 and 4, so a draw of 1.0 stops at key 1 and 1.0001 goes on to key
    // 2. Group 3 has sums 1, 1 and 2: a draw above 1 passes key 6, whose sum is still 1, and ends
    // at key 7.
    const Case cases[] = {
        {1, 0.0f, 1},    {1, 0.5f, 1}, {1, 1.0f, 1},    {1, 1.0001f, 2},
        {1, 2.5f, 2},    {1, 4.0f, 2}, {1, 4.5f, 2},    // beyond the total (rounding): the last row
        {2, 0.0f, 3},                                   // a weightless first row only by a draw of exactly 0
        {2, 0.0001f, 4}, {3, 1.0f, 5}, {3, 1.0001f, 7}, // a weightless middle row is never picked
    };
    for (const Case& c : cases) {
        const auto pick = Reward::GetGroupData(c.group)->PickAt(c.draw);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->dataKey(), c.expectedKey) << "group " << c.group << " draw " << c.draw;
    }
}

TEST_F(TreasureDataTest, RandomPicksFollowTheWeightsAndAreLogged) {
    // A fixed seed makes the counts below the same on each run.
    Engine::Random::InitState(1234);
    std::map<int, int> counts;
    {
        // The inner block limits the capture to the picks from group 3, one line each.
        LogCapture log;
        for (int i = 0; i < 4000; ++i)
            ++counts[Reward::PickRandomTreasure(3)->dataKey()];
        EXPECT_EQ(log.CountStartingWith("TreasureData.GroupData.PickRandom() - Total = 2, Random value = "),
                  4000u);
    }
    EXPECT_EQ(counts.count(6), 0u);
    // Weight 1 of a total of 2 gives half of the 4000 picks. The margin of 150 is over four
    // standard deviations, about 32 each.
    EXPECT_NEAR(counts[5], 2000, 150);

    counts.clear();
    for (int i = 0; i < 4000; ++i)
        ++counts[Reward::PickRandomTreasure(1)->dataKey()];
    // Weight 3 of 4 gives 3000 of the 4000 picks.
    EXPECT_NEAR(counts[2], 3000, 150);
}

TEST_F(TreasureDataTest, GroupsWithoutRowsPickNothing) {
    // An unknown group is an empty object and not null; only the pick from it is null.
    const auto group = Reward::GetGroupData(42);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->treasureList().empty());
    EXPECT_EQ(Reward::PickRandomTreasure(42), nullptr);
    EXPECT_EQ(Reward::GetGroupData(42), group); // cached

    // A null row and a row of another group are both ignored, so neither the list nor the total
    // weight changes.
    group->AddTreasure(nullptr);
    group->AddTreasure(Reward::GetDataInternal(1)); // of group 1
    EXPECT_TRUE(group->treasureList().empty());
    EXPECT_EQ(group->totalWeight(), 0.0f);
}

TEST_F(TreasureDataTest, AReloadRebuildsTheGroups) {
    // This first look builds group 1 before the reload, so a group left over from the old table
    // would show up below.
    EXPECT_EQ(Reward::GetGroupData(1)->treasureList().size(), 2u);
    ASSERT_TRUE(Reward::LoadData("Key,Group,Weight,RewardID,RewardCount\r\n9,1,5,900,1\r\n"));
    const auto group = Reward::GetGroupData(1);
    ASSERT_EQ(group->treasureList().size(), 1u);
    EXPECT_EQ(group->treasureList()[0]->dataKey(), 9);
}

// Does not use the fixture, because no table has to be loaded beforehand.
TEST(TreasureDataColumns, AMissingColumnStopsTheLoad) {
    LogCapture log;
    EXPECT_FALSE(Reward::LoadData("Key,Group,RewardID,RewardCount\r\n1,1,100,5\r\n"));
    EXPECT_EQ(log.CountStartingWith("load col failed. table = [], col = [Weight]"), 1u);
    EXPECT_EQ(Reward::GetDataInternal(1), nullptr);
    // Without a table both steps answer with a failure value instead of reading through the null
    // pointer.
    EXPECT_FALSE(Reward::PrecacheData(nullptr));
    EXPECT_EQ(Reward::ParseData(nullptr, 1), nullptr);
}

} // namespace
