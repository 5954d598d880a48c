/*
 * Checks the two tables that drive bullet patterns: bullet rows, grouped into volleys, and spawn
 * rows, which say when a volley fires and how it repeats. Most tests build CSV text in memory,
 * load it into the static tables and inspect the parsed rows, or ask a row for positions,
 * directions and speeds. The volley tests install a launcher that records launches instead of
 * making bullets, then alternate SpawnBullet and CreateLoopData as a running game would. Tables,
 * launcher, log sink and random sequence are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/hero/Player.h"

#include "TableText.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Random.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Zibber::BulletData;
using Zibber::BulletSpawnData;

using TestSupport::kBulletHeader;
using TestSupport::kSpawnHeader;

// A table text of a header and rows.
std::string Table(const std::string& header, const std::vector<std::string>& rows) {
    // The lines are joined with CRLF, since a table with bare line feeds loses its last column.
    std::vector<std::string> lines{header};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return TestSupport::Crlf(lines);
}

// Capture is a plain function and cannot hold state, so it and the tests share the log through
// this one vector. It outlives each test and has to be cleared between them.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The view is copied into a string of its own, so the log does not depend on the caller's buffer.
// The level is ignored.
void Capture(Tolvan::LogLevel, std::string_view line) {
    Lines().emplace_back(line);
}

// Every test starts with empty tables, an empty log and a fixed random sequence.
class BulletTablesTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Passing nullopt means "no text" and leaves an empty table; calling LoadTable without an
        // argument reads the resource file instead.
        BulletData::LoadTable(std::nullopt);
        BulletSpawnData::LoadTable(std::nullopt);
        BulletSpawnData::SetBulletLauncher({});
        // A fixed seed makes the bounds checks over many random draws give the same result on
        // every run.
        Engine::Random::InitState(1234);
        Lines().clear();
        // The sink goes in last, so messages from emptying the tables do not reach the counts.
        Tolvan::DebugEmpty::SetSink(&Capture);
    }
    // A launcher set by a derived fixture captures that fixture, so it has to be removed before
    // the object goes away.
    void TearDown() override {
        Tolvan::DebugEmpty::SetSink(nullptr);
        BulletSpawnData::SetBulletLauncher({});
        WorldFixture::TearDown();
    }

    // Counts log entries, not occurrences: an entry that contains the fragment twice still adds
    // one, and an entry may itself span several lines.
    static int CountLines(const std::string& fragment) {
        int count = 0;
        for (const auto& line : Lines())
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    // A loaded one-row bullet table, and its row.
    static std::shared_ptr<BulletData> Row(const std::string& cells) {
        // The second cell must be 1, because the row is looked up in volley 1. EXPECT is used
        // since ASSERT cannot return from a function with a result; callers check for null. Each
        // call replaces the whole table, but the shared pointer keeps an earlier row alive.
        EXPECT_TRUE(BulletData::LoadTable(Table(kBulletHeader, {cells})));
        const auto* rows = BulletData::GetTableData(1);
        return rows != nullptr && !rows->empty() ? rows->front() : nullptr;
    }
};

void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(BulletTablesTest, BulletRowsReadEveryColumnAndGroupIntoVolleysInFileOrder) {
    ASSERT_TRUE(
        BulletData::LoadTable(Table(kBulletHeader, {
                                                       "10,1,2,1.5,-2,-0.25,0.5,-3,4,6,0.5,90,15,7,Bullets/A",
                                                       "11,2,0,,,,,,,,,,,,Bullets/B",
                                                       "12,1,0,0,0,0,0,0,0,1,0,180,0,3,Bullets/C",
                                                   })));
    const auto* first = BulletData::GetTableData(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    const BulletData& a = *first->at(0);
    EXPECT_EQ(a.m_iKey, 10);
    EXPECT_EQ(a.groupID(), 1);
    // The flag cell holds 2, so it is not limited to 0 and 1; the start position test shows that a
    // negative value counts as false.
    EXPECT_TRUE(a.m_bPosCircle);
    EXPECT_FLOAT_EQ(a.m_posStart.x, 1.5f);
    EXPECT_FLOAT_EQ(a.m_posStart.y, -2.0f);
    // Each random pair is a lower and an upper bound, one pair for the x offset and one for the y
    // offset.
    EXPECT_FLOAT_EQ(a.m_posRandomX.x, -0.25f);
    EXPECT_FLOAT_EQ(a.m_posRandomX.y, 0.5f);
    EXPECT_FLOAT_EQ(a.m_posRandomY.x, -3.0f);
    EXPECT_FLOAT_EQ(a.m_posRandomY.y, 4.0f);
    EXPECT_FLOAT_EQ(a.m_fMoveSpeed, 6.0f);
    EXPECT_FLOAT_EQ(a.m_fRandomSpeedRange, 0.5f);
    EXPECT_FLOAT_EQ(a.m_fMoveDirection, 90.0f);
    EXPECT_FLOAT_EQ(a.m_fRandomDirectionRange, 15.0f);
    EXPECT_FLOAT_EQ(a.lifeTime(), 7.0f);
    EXPECT_EQ(a.bulletResource(), "Bullets/A");
    // Row 11 stands between the two in the file but belongs to volley 2, so volley 1 holds rows 10
    // and 12 in their file order.
    EXPECT_EQ(first->at(1)->m_iKey, 12);

    // Empty cells read as 0 silently.
    const BulletData& b = *BulletData::GetTableData(2)->front();
    EXPECT_FALSE(b.m_bPosCircle);
    EXPECT_FLOAT_EQ(b.m_fMoveSpeed, 0.0f);
    EXPECT_EQ(b.bulletResource(), "Bullets/B");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(BulletData::GetTableData(3), nullptr);
    // CountKey counts volleys, not rows: three rows make two volleys.
    EXPECT_EQ(BulletData::Table().CountKey(), 2u);
}

TEST_F(BulletTablesTest, BadNumberCellReadsAsZeroIsLoggedAndKeepsTheRow) {
    // Both kinds of bad number are here: "abc" has no digits, and "1.5.2" starts like a number.
    // The second must read as 0 too, not as the 1.5 at its front.
    const auto row = Row("1,1,0,abc,2,0,0,0,0,1.5.2,0,0,0,3,Bullets/A");
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->m_posStart.x, 0.0f);
    EXPECT_FLOAT_EQ(row->m_posStart.y, 2.0f);
    EXPECT_FLOAT_EQ(row->m_fMoveSpeed, 0.0f);
    EXPECT_EQ(CountLines("CSVData GetFloat failed. table = [], ColIndex = [3], LineIndex = [1]"), 1);
    EXPECT_EQ(CountLines("CSVData GetFloat failed. table = [], ColIndex = [9], LineIndex = [1]"), 1);

    // An integer column refuses a fraction.
    BulletSpawnData::LoadTable(Table(kSpawnHeader, {"4,1.5,0,0,0,0,"}));
    ASSERT_NE(BulletSpawnData::GetTableData(4), nullptr);
    EXPECT_EQ(BulletSpawnData::GetTableData(4)->bulletGroupID(), 0);
    EXPECT_EQ(CountLines("CSVData GetInt failed. table = [], ColIndex = [1], LineIndex = [1]"), 1);
}

// Dropping any one column, or misspelling its case, empties the table with a precache failure.
TEST_F(BulletTablesTest, AnyMissingColumnEmptiesTheTable) {
    struct Case {
        std::string header;
        std::string row;
        std::span<const char* const> names;
        bool (*load)(std::optional<std::string_view>);
        // Counts what is loaded: volleys for the bullet table and rows for the spawn table. With a
        // single good row both give 1.
        int (*count)();
    };
    const Case cases[] = {
        {kBulletHeader, "1,1,0,0,0,0,0,0,0,1,0,0,0,1,Bullets/A", BulletData::ColumnNames(),
         &BulletData::LoadTable, [] { return static_cast<int>(BulletData::Table().CountKey()); }},
        {kSpawnHeader, "1,1,0,0,0,0,", BulletSpawnData::ColumnNames(), &BulletSpawnData::LoadTable,
         [] { return static_cast<int>(BulletSpawnData::Table().size()); }},
    };
    for (const Case& c : cases) {
        // The intact table loads first, which shows that the row is good and that the failures
        // below come from the header alone.
        ASSERT_TRUE(c.load(Table(c.header, {c.row})));
        ASSERT_EQ(c.count(), 1);
        for (const char* name : c.names) {
            SCOPED_TRACE(name);
            // The empty spelling stands for a dropped column; the other flips the case of the
            // first letter, so column names must match exactly.
            for (const std::string& spelling :
                 {std::string(),
                  std::string(1, static_cast<char>(std::isupper(name[0]) ? std::tolower(name[0])
                                                                         : std::toupper(name[0]))) +
                      std::string(name + 1)}) {
                std::string header = c.header;
                const auto at = header.find(name);
                // The name is replaced, not cut out, so the number of columns stays the same and
                // the cells keep their places.
                header.replace(at, std::string(name).size(), spelling.empty() ? "Unused" : spelling);
                // Clearing here makes the expected count of one failure message apply to each
                // spelling separately.
                Lines().clear();
                EXPECT_FALSE(c.load(Table(header, {c.row})));
                EXPECT_EQ(c.count(), 0);
                EXPECT_EQ(CountLines("load precaching failed. table = ["), 1);
            }
        }
    }
}

TEST_F(BulletTablesTest, LineFeedOnlyTablesLoseTheirLastColumnAndStayEmpty) {
    // The text is put together by hand because Table would write CRLF. RandomGroupID is the last
    // column; once its name is not found, the load fails like that of any table with a missing
    // column.
    EXPECT_FALSE(BulletSpawnData::LoadTable(std::string(kSpawnHeader) + "\n1,1,0,0,0,0,\n"));
    EXPECT_EQ(BulletSpawnData::Table().size(), 0u);
    EXPECT_EQ(CountLines("ColName = [RandomGroupID]"), 1);
}

TEST_F(BulletTablesTest, SpawnRowsFailAloneAndTheRestLoad) {
    // The load still succeeds although seven of the eleven rows are refused.
    ASSERT_TRUE(
        BulletSpawnData::LoadTable(Table(kSpawnHeader, {
                                                           "1,3,1.5,2,10,30,",
                                                           "1,4,0,0,0,0,",    // duplicate key: first stays
                                                           "2,3,0,0,0,0,2:x", // not an integer
                                                           "3,3,0,0,0,0,2:",  // empty part
                                                           "-1,3,0,1,0,0,",   // reserved for repetitions
                                                           "4,3,0,0,0,0,3:4:7",
                                                           "5,3,0,0,0,0, 6 : -2 ",
                                                           "6,3,0,0,0,0,99999999999",
                                                           "7,3,0,0,0,0,+-5",  // two signs
                                                           "8,3,0,0,0,0,4:-+2",
                                                           "9,3,0,0,0,0,+5:-6",
                                                       })));
    const auto& table = BulletSpawnData::Table();
    std::vector<int> keys;
    for (const auto& entry : table)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<int>{1, 4, 5, 9}));

    const auto one = BulletSpawnData::GetTableData(1);
    EXPECT_EQ(one->ID(), 1);
    EXPECT_EQ(one->bulletGroupID(), 3);
    EXPECT_FLOAT_EQ(one->spawnTiming(), 1.5f);
    EXPECT_FLOAT_EQ(one->m_fLoopInterval, 2.0f);
    EXPECT_FLOAT_EQ(one->m_fLoopEnd, 10.0f);
    EXPECT_FLOAT_EQ(one->m_fLoopAngleAdder, 30.0f);
    // An empty list cell gives no list at all, which is different from a list without entries.
    EXPECT_FALSE(one->m_iRandomGroupID.has_value());
    EXPECT_EQ(BulletSpawnData::GetTableData(4)->m_iRandomGroupID, (std::vector<int>{3, 4, 7}));
    // Spaces around an entry are ignored and negative numbers are allowed.
    EXPECT_EQ(BulletSpawnData::GetTableData(5)->m_iRandomGroupID, (std::vector<int>{6, -2}));
    // One leading plus sign is accepted, while "+-5" and "-+2" above are refused.
    EXPECT_EQ(BulletSpawnData::GetTableData(9)->m_iRandomGroupID, (std::vector<int>{5, -6}));

    // Rows count from 1 after the header. Row 8 is the entry 99999999999, which is too large for
    // an int and is refused, not cut down.
    for (int row : {2, 3, 4, 5, 8, 9, 10})
        EXPECT_EQ(CountLines("row = [" + std::to_string(row) + "]\nerror = "), 1) << row;
    EXPECT_EQ(CountLines("load row failed."), 7);
    EXPECT_EQ(CountLines("same key"), 1);
    EXPECT_EQ(CountLines("reserved"), 1);
}

TEST_F(BulletTablesTest, StartPositionsFollowPlacementAndAngleAdder) {
    struct Case {
        const char* circle;
        float x, y, adder;
        Engine::Vector3 expected;
    };
    // On a circle x is the radius and y an angle clockwise from up, so the point is (r sin a, r
    // cos a). Radius 4 at 30 with an adder of 420 gives 450, the same as 90, hence (4, 0). Without
    // a circle, x and y are the point itself and the adder has no effect.
    const Case cases[] = {
        {"1", 5, 90, 0, {5, 0, 0}},   {"1", 5, 90, 90, {0, -5, 0}}, {"1", 2, 0, 0, {0, 2, 0}},
        {"1", 2, 0, -90, {-2, 0, 0}}, {"1", 4, 30, 420, {4, 0, 0}}, {"0", 3, -2, 90, {3, -2, 0}},
        {"", 3, -2, 0, {3, -2, 0}},   {"-1", 5, 90, 0, {5, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("circle ") + c.circle + " adder " + std::to_string(c.adder));
        const auto row = Row("1,1," + std::string(c.circle) + "," + std::to_string(c.x) + "," +
                             std::to_string(c.y) + ",0,0,0,0,1,0,0,0,1,Bullets/A");
        ASSERT_NE(row, nullptr);
        ExpectNear(row->GetStartPosition(c.adder), c.expected);
    }
}

TEST_F(BulletTablesTest, RandomOffsetsStayInTheirBoundsAndVary) {
    const auto row = Row("1,1,0,2,0,-1,1,0.5,0.75,1,0,0,0,1,Bullets/A");
    // The first draw replaces both starting values, because they lie outside the possible range of
    // 1 to 3.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 400; ++i) {
        const auto p = row->GetStartPosition(0);
        EXPECT_GE(p.x, 1.0f);
        EXPECT_LE(p.x, 3.0f);
        EXPECT_GE(p.y, 0.5f);
        EXPECT_LE(p.y, 0.75f);
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    // Each limit leaves a strip of 0.1 at the edge of a range 2 wide, one draw in twenty. Among
    // 400 draws both strips are hit, so offsets stuck near the middle would fail.
    EXPECT_LT(lowest, 1.1f);
    EXPECT_GT(highest, 2.9f);

    // On a circle the y offset turns the angle: radius 4, angle 90 +- 90 stays on the right half.
    const auto circle = Row("1,1,1,4,90,0,0,-90,90,1,0,0,0,1,Bullets/A");
    for (int i = 0; i < 100; ++i) {
        const auto p = circle->GetStartPosition(0);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 4.0f, 1e-4f);
        // Angles from 0 to 180 have a sine of zero or more; the small margin is for rounding at
        // both ends.
        EXPECT_GE(p.x, -1e-4f);
    }
}

TEST_F(BulletTablesTest, DirectionsRunClockwiseFromUpWithTheirSpread) {
    struct Case {
        float direction;
        Engine::Vector3 expected;
    };
    for (const Case& c :
         {Case{0, {0, 1, 0}}, Case{90, {1, 0, 0}}, Case{180, {0, -1, 0}}, Case{270, {-1, 0, 0}}}) {
        const auto row = Row("1,1,0,0,0,0,0,0,0,1,0," + std::to_string(c.direction) + ",0,1,Bullets/A");
        // The position passed in is away from the origin on purpose: a fixed direction must not
        // depend on it.
        ExpectNear(row->GetForward({3, 3, 0}), c.expected);
    }

    // Straight down with up to 20 degrees either way.
    const auto spread = Row("1,1,0,0,0,0,0,0,0,1,0,180,20,1,Bullets/A");
    float lowest = 360, highest = -360;
    for (int i = 0; i < 400; ++i) {
        const auto v = spread->GetForward({});
        EXPECT_NEAR(v.magnitude(), 1.0f, 1e-4f);
        // Passing x before y measures the angle from the up axis, clockwise.
        const float degrees = std::atan2(v.x, v.y) * 180.0f / 3.14159265f; // clockwise from up
        // atan2 jumps from 180 to -180 right in the middle of this spread. Negative results are
        // moved up by 360 first, so -170 becomes 190 and then an offset of 10.
        const float offset = (degrees < 0 ? degrees + 360 : degrees) - 180.0f;
        EXPECT_LE(std::abs(offset), 20.0001f);
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    EXPECT_LT(lowest, -18.0f);
    EXPECT_GT(highest, 18.0f);
}

TEST_F(BulletTablesTest, NegativeDirectionAimsAtTheHeroWhereItStands) {
    const auto row = Row("1,1,0,0,0,0,0,0,0,1,0,-1,0,1,Bullets/A");
    ExpectNear(row->GetForward({0, 0, 0}), {0, 0, 0}); // no hero: aims at the origin it stands on

    // The row is not handed the hero; it finds the Player in the world by itself, so creating the
    // component is all the setup needed.
    auto* hero = Engine::SceneObject::Create("Hero")->AddComponent<Zibber::Player>();
    hero->transform()->position({1, 2, 0});
    // From (-2, -2) to (1, 2) is (3, 4) with length 5, hence (0.6, 0.8).
    ExpectNear(row->GetForward({-2, -2, 0}), {0.6f, 0.8f, 0});
    hero->transform()->position({-2, 5, 0});
    ExpectNear(row->GetForward({-2, -2, 0}), {0, 1, 0});
    // A bullet that starts exactly on the hero has no direction. The result is the zero vector,
    // not a division by a zero length.
    ExpectNear(row->GetForward({-2, 5, 0}), {0, 0, 0});

    // The spread turns the aimed line too, and never more than its range.
    const auto spread = Row("1,1,0,0,0,0,0,0,0,1,0,-1,45,1,Bullets/A");
    hero->transform()->position({0, 3, 0});
    for (int i = 0; i < 100; ++i) {
        const auto v = spread->GetForward({});
        // The hero is straight up, so a turn of at most 45 degrees either way leaves y at cos 45,
        // about 0.707, or more.
        EXPECT_GE(v.y, std::cos(45.0f * 3.14159265f / 180.0f) - 1e-4f);
    }
}

TEST_F(BulletTablesTest, SpeedSpreadsOnlyWhenItsRangeIsPositive) {
    EXPECT_FLOAT_EQ(Row("1,1,0,0,0,0,0,0,0,3,0,0,0,1,Bullets/A")->GetSpeed(), 3.0f);
    // A negative range is treated as no range and not as a reversed one.
    EXPECT_FLOAT_EQ(Row("1,1,0,0,0,0,0,0,0,3,-2,0,0,1,Bullets/A")->GetSpeed(), 3.0f);
    const auto row = Row("1,1,0,0,0,0,0,0,0,3,0.5,0,0,1,Bullets/A");
    float lowest = 10, highest = 0;
    for (int i = 0; i < 400; ++i) {
        const float speed = row->GetSpeed();
        // The range reaches to both sides of the base speed: 3 - 0.5 to 3 + 0.5.
        EXPECT_GE(speed, 2.5f);
        EXPECT_LE(speed, 3.5f);
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_LT(lowest, 2.6f);
    EXPECT_GT(highest, 3.4f);
}

// Records every launch the volleys make.
struct Launch {
    int key;
    int group;
    // The spawn row's angle offset at the moment of the launch.
    float angle;
};

class VolleyTest : public BulletTablesTest {
protected:
    void SetUp() override {
        BulletTablesTest::SetUp();
        // Volley 2 has rows 1 and 3, volley 5 has row 2 and volley 3 has row 4. Volley 2 is split
        // in the file so that launch order can be checked.
        ASSERT_TRUE(BulletData::LoadTable(Table(kBulletHeader, {
                                                                   "1,2,1,3,0,0,0,0,0,1,0,0,0,1,Bullets/A",
                                                                   "2,5,1,3,0,0,0,0,0,1,0,0,0,1,Bullets/A",
                                                                   "3,2,1,3,0,0,0,0,0,1,0,0,0,1,Bullets/A",
                                                                   "4,3,1,3,0,0,0,0,0,1,0,0,0,1,Bullets/A",
                                                               })));
        launches.clear();
        BulletSpawnData::SetBulletLauncher(
            [this](const std::shared_ptr<BulletData>& row, Engine::Transform*, const BulletSpawnData* spawn) {
                // The values are copied during the launch, because a repetition is one object that
                // is changed in place for its next firing.
                launches.push_back({row->m_iKey, row->groupID(), spawn->lastAngleAdder()});
            });
    }

    // Replaces the spawn table with one row and returns that row. The cells must form a valid row,
    // as the first entry is read without a check. Rows from earlier calls stay usable through
    // their shared pointers after the table has changed.
    static std::shared_ptr<BulletSpawnData> Spawn(const std::string& cells) {
        EXPECT_TRUE(BulletSpawnData::LoadTable(Table(kSpawnHeader, {cells})));
        return BulletSpawnData::Table().begin()->second;
    }

    // The volley each launch batch belonged to, one entry per firing.
    std::vector<int> FiredGroups(const std::shared_ptr<BulletSpawnData>& spawn, int firings) {
        // All launches of one firing share a volley, so the first one is enough. A firing that
        // launches nothing is noted as 0.
        std::vector<int> groups;
        for (int i = 0; i < firings; ++i) {
            launches.clear();
            spawn->SpawnBullet(nullptr);
            groups.push_back(launches.empty() ? 0 : launches.front().group);
        }
        return groups;
    }

    std::vector<Launch> launches;
};

TEST_F(VolleyTest, AVolleyLaunchesEveryRowOfItsGroupInFileOrder) {
    const auto spawn = Spawn("1,2,0,0,0,0,");
    spawn->SpawnBullet(nullptr);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].key, 1);
    EXPECT_EQ(launches[1].key, 3);

    // A volley without rows fires nothing; neither does a missing launcher.
    launches.clear();
    Spawn("1,9,0,0,0,0,")->SpawnBullet(nullptr);
    EXPECT_TRUE(launches.empty());
    BulletSpawnData::SetBulletLauncher({});
    // The earlier row still names volley 2, which has bullets, so only the missing launcher can
    // keep it silent.
    spawn->SpawnBullet(nullptr);
    EXPECT_TRUE(launches.empty());
}

TEST_F(VolleyTest, RandomListsNeverRepeatTheLastPick) {
    EXPECT_EQ(FiredGroups(Spawn("1,3,0,0,0,0,5"), 3), (std::vector<int>{3, 3, 3})); // one entry: GroupID
    // With two entries and the last pick left out, only one choice remains, so the volleys
    // alternate strictly after the first.
    const auto pair = FiredGroups(Spawn("1,3,0,0,0,0,2:5"), 6);
    for (std::size_t i = 1; i < pair.size(); ++i)
        EXPECT_NE(pair[i], pair[i - 1]);
    for (int group : pair)
        EXPECT_TRUE(group == 2 || group == 5);

    // Three entries: never the same twice running, and each one turns up.
    const auto spawn = Spawn("1,3,0,0,0,0,2:5:3");
    const auto three = FiredGroups(spawn, 60);
    for (std::size_t i = 1; i < three.size(); ++i)
        EXPECT_NE(three[i], three[i - 1]);
    for (int group : {2, 3, 5})
        EXPECT_NE(std::count(three.begin(), three.end(), group), 0) << group;
    // The last pick is remembered in the row itself, which is what lets the next firing avoid it.
    EXPECT_EQ(spawn->m_iLastRandomGroupID, three.back());

    // A list of one volley twice has nothing left after the first pick: volley 0 (none here).
    const auto same = Spawn("1,3,0,0,0,0,2:2");
    // After the first 2, both entries equal the last pick and drop out, so volley 0 is chosen.
    // That becomes the last pick, and 2 is allowed again.
    EXPECT_EQ(FiredGroups(same, 3), (std::vector<int>{2, 0, 2}));
}

TEST_F(VolleyTest, RepetitionsFollowActualFiringUntilTheirEnd) {
    EXPECT_EQ(Spawn("7,3,4,0,10,0,")->CreateLoopData(4.0f), nullptr); // interval 0: fires once
    EXPECT_EQ(Spawn("7,3,4,-1,0,0,")->CreateLoopData(4.0f), nullptr);

    const auto table = Spawn("7,3,4,2,10,0,2:5");
    // Fired before the repetition is made, so that there is a pick to hand over.
    table->SpawnBullet(nullptr);
    // The next time is counted from the actual firing at 4.01, not from the planned 4, giving
    // 6.01.
    auto loop = table->CreateLoopData(4.01f);
    ASSERT_NE(loop, nullptr);
    // A repetition is a separate record with a reserved key, so it cannot be taken for a row of
    // the table.
    EXPECT_EQ(loop->ID(), BulletSpawnData::LOOP_DATA_KEY);
    EXPECT_EQ(loop->bulletGroupID(), 3);
    EXPECT_FLOAT_EQ(loop->m_fLoopInterval, 2.0f);
    EXPECT_FLOAT_EQ(loop->m_fLoopEnd, 10.0f);
    EXPECT_EQ(loop->m_iRandomGroupID, table->m_iRandomGroupID);
    EXPECT_EQ(loop->m_iLastRandomGroupID, table->m_iLastRandomGroupID);
    // The table row itself is untouched: the next run starts from it again.
    EXPECT_FLOAT_EQ(table->spawnTiming(), 4.0f);
    EXPECT_FLOAT_EQ(table->lastAngleAdder(), 0.0f);

    // Late frames: fired at 6.03, 8.05 and 10.07; the last one is past the end.
    const BulletSpawnData* first = loop.get();
    std::vector<float> timings{loop->spawnTiming()};
    std::vector<int> picks{table->m_iLastRandomGroupID};
    for (float firedAt : {6.03f, 8.05f}) {
        loop->SpawnBullet(nullptr);
        picks.push_back(loop->m_iLastRandomGroupID);
        // Each step adds the interval to the time passed in: 6.03 gives 8.03, and 8.05 gives
        // 10.05.
        loop = loop->CreateLoopData(firedAt);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop.get(), first); // a repetition is reused in place
        timings.push_back(loop->spawnTiming());
    }
    EXPECT_NEAR(timings[0], 6.01f, 1e-4f);
    EXPECT_NEAR(timings[1], 8.03f, 1e-4f);
    EXPECT_NEAR(timings[2], 10.05f, 1e-4f);
    // The end is compared with the firing time, not the next planned time. Firing at 8.05
    // therefore still schedules 10.05, beyond the end of 10, and only the firing at 10.07 stops
    // the chain.
    EXPECT_EQ(loop->CreateLoopData(10.07f), nullptr);

    // The random list goes on alternating from the row's pick across the repetitions.
    EXPECT_NE(picks[1], picks[0]);
    EXPECT_NE(picks[2], picks[1]);

    // An end of 0 never stops.
    auto endless = Spawn("8,3,0,1,0,0,")->CreateLoopData(0.0f);
    for (int i = 1; i < 1000 && endless; ++i)
        endless = endless->CreateLoopData(static_cast<float>(i));
    EXPECT_NE(endless, nullptr);
}

TEST_F(VolleyTest, AngleOffsetsAddUpAndWrap) {
    struct Case {
        float adder;
        // Offsets grow by the adder and are brought back only once they pass 360 in either
        // direction. So 300 + 150 = 450 becomes 90, but exactly 360 stays 360, and 360 + 360 is
        // 360 again. An adder of 1000 gives 280, then 1280 gives 200.
        std::vector<float> expected; // offsets of the first firings: the row, then repetitions
    };
    const Case cases[] = {
        {150, {0, 150, 300, 90, 240, 30}},
        {-150, {0, -150, -300, -90, -240, -30}},
        {360, {0, 360, 360, 360}},
        {-360, {0, -360, -360}},
        {90, {0, 90, 180, 270, 360, 90}},
        {0, {0, 0, 0}},
        {1000, {0, 280, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adder);
        // Interval 1 with end 0 repeats without limit, so the chain cannot end before the expected
        // list does.
        auto record = Spawn("1,3,0,1,0," + std::to_string(c.adder) + ",");
        std::vector<float> offsets;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            launches.clear();
            // Firing comes before CreateLoopData, which adds the angle; that is why the first
            // offset is 0.
            record->SpawnBullet(nullptr);
            // Volley 3 has a single row, so each firing makes exactly one launch.
            ASSERT_EQ(launches.size(), 1u);
            offsets.push_back(launches.front().angle);
            record = record->CreateLoopData(static_cast<float>(i));
        }
        ASSERT_EQ(offsets.size(), c.expected.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.expected[i], 1e-3f) << i;
    }

    // The offset turns a circle row: radius 3 at angle 0 with 150 per repetition.
    const auto row = BulletData::GetTableData(3)->front();
    auto record = Spawn("1,3,0,1,0,150,")->CreateLoopData(0.0f);
    // 3 sin 150 = 1.5 and 3 cos 150 = -2.598, the same circle rule as for a row fired directly.
    ExpectNear(row->GetStartPosition(record->lastAngleAdder()), {1.5f, -2.5980762f, 0});
}

TEST_F(BulletTablesTest, TablesLoadFromTheResourcesByPath) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("zibber-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Tables");
    // SetUp has already loaded empty tables, and those would count as loaded. Only after this does
    // a lookup read the file by itself.
    Fresh(); // as the next test of the program starts, after this one's empty tables
    const auto previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(root);
    // Saved by a spreadsheet as "CSV UTF-8": the byte-order mark must not spoil the first name.
    std::ofstream(root / "Tables/BulletData.csv", std::ios::binary)
        << "\xEF\xBB\xBF" << Table(kBulletHeader, {"1,4,0,0,0,0,0,0,0,1,0,0,0,1,Bullets/A"});
    std::ofstream(root / "Tables/SpawnData.csv", std::ios::binary) << Table(kSpawnHeader, {"3,4,0,0,0,0,"});

    // This has to come before the explicit LoadTable calls, or it would no longer show the load on
    // first use.
    EXPECT_NE(BulletSpawnData::GetTableData(3), nullptr) << "a fresh world reads the spawn table on its first use";
    BulletData::LoadTable();
    BulletSpawnData::LoadTable();
    EXPECT_NE(BulletData::GetTableData(4), nullptr);
    EXPECT_NE(BulletSpawnData::GetTableData(3), nullptr);

    // Without the resources the bullet table keeps what it had, the spawn table is empty.
    std::filesystem::remove_all(root / "Tables");
    BulletData::LoadTable();
    BulletSpawnData::LoadTable();
    // Both reloads find no file, but the outcome differs: the bullet table still answers for
    // volley 4, while the spawn table is cleared.
    EXPECT_NE(BulletData::GetTableData(4), nullptr);
    EXPECT_EQ(BulletSpawnData::Table().size(), 0u);

    // The resource root is shared by the whole program, so it is put back for the tests that
    // follow.
    Engine::Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
}

} // namespace
