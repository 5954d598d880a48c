#include "game/tools/TableCheck.h"

#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"

#include "TableText.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Zibber::TableCheck;

using TestSupport::Crlf;
using TestSupport::kBulletHeader;
using TestSupport::kSpawnHeader;

// A level folder of its own per test, <root>/Tables, which brings its own bullet template
// Templates/Bullets/Small.json; the game's resources root stays as it is.
class TableCheckTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        root = fs::temp_directory_path() / ("zibber-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Tables/Templates/Bullets");
        Write("Tables/Templates/Bullets/Small.json", R"({"name": "Small"})");
        previousRoot = Engine::Resources::Root();
    }
    void TearDown() override {
        EXPECT_EQ(Engine::Resources::Root(), previousRoot); // the check puts the root back
        fs::remove_all(root);
        WorldFixture::TearDown();
    }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void WriteTables(const std::vector<std::string>& bullets, const std::vector<std::string>& spawns) {
        std::vector<std::string> b{kBulletHeader}, s{kSpawnHeader};
        b.insert(b.end(), bullets.begin(), bullets.end());
        s.insert(s.end(), spawns.begin(), spawns.end());
        Write("Tables/BulletData.csv", Crlf(b));
        Write("Tables/SpawnData.csv", Crlf(s));
    }

    // Problems as "file:line: message" lines, for readable failures.
    static std::vector<std::string> Lines(const TableCheck::Report& report) {
        std::vector<std::string> lines;
        for (const auto& p : report.problems)
            lines.push_back(p.file + ":" + std::to_string(p.line) + ": " + p.message);
        return lines;
    }
    static bool Has(const TableCheck::Report& report, const std::string& file, int line,
                    const std::string& fragment) {
        for (const auto& p : report.problems)
            if (p.file == file && p.line == line && p.message.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    fs::path root;
    fs::path previousRoot;
};

constexpr const char* kGoodBullet = "1,1,1,5,0,0,0,0,0,2,0,180,0,4,Templates/Bullets/Small";

TEST_F(TableCheckTest, DumpShowsIndexLinesAndGridWithAbsentCells) {
    Write("Tables/T.csv", "a,b\r\n1,2\r\n3,\"x,y\"\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(TableCheck::Dump(root / "Tables/T.csv", out, err), 0);
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["columnIndex"], nlohmann::json::parse(R"({"a": 0, "b": 1})"));
    EXPECT_EQ(json["lineCount"], 3);
    EXPECT_EQ(json["grid"],
              nlohmann::json::parse(R"([["a","b",""],["1","2",""],["3","x,y",""],[null,null,null]])"));
    EXPECT_TRUE(json["parsed"].get<bool>());

    // LF breaks: no CR column, so the last name is not indexed; a short line has absent cells.
    Write("Tables/L.csv", "a,b\n1\n");
    std::ostringstream lf;
    EXPECT_EQ(TableCheck::Dump(root / "Tables/L.csv", lf, err), 0);
    const auto lfJson = nlohmann::json::parse(lf.str());
    EXPECT_EQ(lfJson["columnIndex"], nlohmann::json::parse(R"({"a": 0})"));
    EXPECT_EQ(lfJson["grid"], nlohmann::json::parse(R"([["a","b"],["1",null],[null,null]])"));
    EXPECT_TRUE(err.str().empty());
}

TEST_F(TableCheckTest, DumpReportsUnreadableFilesAndRefusedHeaders) {
    Write("Tables/Dup.csv", "a,a\r\n1,2\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(TableCheck::Dump(root / "Tables/Dup.csv", out, err), 1);
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_FALSE(json["parsed"].get<bool>());
    EXPECT_TRUE(json["columnIndex"].empty());
    ASSERT_FALSE(json["log"].empty());
    EXPECT_NE(json["log"][0].get<std::string>().find("ColName = [a]"), std::string::npos);

    std::ostringstream none;
    EXPECT_EQ(TableCheck::Dump(root / "Tables/Missing.csv", none, err), 2);
    EXPECT_TRUE(none.str().empty());
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

TEST_F(TableCheckTest, CleanTablesPassAndSayWhenTheTimelineEnds) {
    WriteTables({kGoodBullet, "2,1,0,0,3,0,0,0,0,2,0,-1,0,4,Templates/Bullets/Small"},
                {"1,1,0,0,0,0,", "2,1,5,2,10,30,", "3,1,5,2,9,30,"});
    auto report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(Lines(report));
    ASSERT_EQ(report.notes.size(), 3u);
    EXPECT_EQ(report.notes[0], "2 bullet rows in 1 volleys, 3 spawn rows");
    // Row 2 fires at 5, 7, 9 and, scheduled by the one at 9 (before its end of 10), 11. Row 3's
    // firing due at its end of 9 comes a frame late and schedules no more.
    EXPECT_NE(report.notes[1].find("about 11 s"), std::string::npos) << report.notes[1];
    // Rows 2 and 3 each keep three volleys of two 4-second bullets up from 9 s on.
    EXPECT_EQ(report.notes[2], "at most 12 bullets in flight at once at 60 frames a second (per template: "
                               "\"Templates/Bullets/Small\" 12): the spawner makes them before a run");
    // The game's tables now hold what was checked.
    EXPECT_EQ(Zibber::BulletData::GetTableData(1)->size(), 2u);
    EXPECT_NE(Zibber::BulletSpawnData::GetTableData(2), nullptr);

    WriteTables({kGoodBullet}, {"1,1,0,0,0,0,", "2,1,5,2,0,30,"});
    report = TableCheck::Check(root / "Tables/"); // a trailing separator names the same folder
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(Lines(report));
    EXPECT_NE(report.notes[1].find("repeats endlessly (rows with key 2)"), std::string::npos);

    std::ostringstream out;
    TableCheck::Print(report, out);
    EXPECT_EQ(out.str().substr(out.str().size() - 3), "ok\n");
}

TEST_F(TableCheckTest, EveryFaultIsReportedOnItsLine) {
    WriteTables(
        {
            kGoodBullet,
            "2,1,0,abc,0,0,0,0,0,2,0,180,0,4,Templates/Bullets/Small", // line 3: bad number
            "3,2,0,0,0,0,0,0,0,2,0,180,0,4,Templates/Bullets/Nope",    // line 4: no template
            "4,3,0,0,0,0,0,0,0,2,0,180,0,4,",                          // line 5: no resource
            "5,3,0,0,0,0,0,0,0,2,0,180,0,4,Templates/Bullets/Nope",    // reported once, on line 4
        },
        {
            "1,1,0,0,0,0,",
            "1,2,0,0,0,0,",      // line 3: duplicate key
            "2,7,1,0,0,0,",      // line 4: volley 7 has no rows
            "3,1,1,0,0,0,1:x",   // line 5: bad list
            "4,1,2,0,0,0,2:8:9", // line 6: volleys 8 and 9 missing, the list wins over GroupID 1
            "5,1,3,0,0,0,2:2",   // line 7: a list of one volley
            "6,1,9,1,9,0,",      // line 8: ends where it starts
            "",                  // line 9: blank
            "-1,1,3,0,0,0,",     // line 10: reserved key
            "7,1,4.5x,0,0,0,",   // line 11: bad number
        });
    const auto report = TableCheck::Check(root / "Tables");
    const std::vector<std::pair<std::string, std::pair<int, std::string>>> expected = {
        {"BulletData.csv", {3, "\"Pos_X\" cell \"abc\" is not a number"}},
        {"BulletData.csv", {4, "bullet template \"Templates/Bullets/Nope\" does not exist"}},
        {"BulletData.csv", {5, "empty \"BulletResource\""}},
        {"SpawnData.csv", {3, "key 1 is already used on line 2"}},
        {"SpawnData.csv", {4, "volley 7 has no rows"}},
        {"SpawnData.csv", {5, "RandomGroupID part [x] is not an integer"}},
        {"SpawnData.csv", {6, "volley 8 has no rows"}},
        {"SpawnData.csv", {6, "volley 9 has no rows"}},
        {"SpawnData.csv", {7, "names only volley 2"}},
        {"SpawnData.csv", {8, "never repeats"}},
        {"SpawnData.csv", {9, "blank line"}},
        {"SpawnData.csv", {10, "reserved"}},
        {"SpawnData.csv", {11, "\"SpawnTiming\" cell \"4.5x\" is not a number"}},
    };
    for (const auto& [file, where] : expected)
        EXPECT_TRUE(Has(report, file, where.first, where.second))
            << file << ":" << where.first << " " << where.second;
    // The blank line is also a key-0 row; nothing else is reported.
    EXPECT_EQ(report.problems.size(), expected.size() + 1) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "SpawnData.csv", 9, "volley 0 has no rows"));

    std::ostringstream out;
    TableCheck::Print(report, out);
    EXPECT_NE(out.str().find("SpawnData.csv:5: row failed and is skipped"), std::string::npos);
    EXPECT_NE(out.str().find("14 problems\n"), std::string::npos);
}

// Bytes that are not UTF-8, in a header name, a number cell or a "BulletResource", are named on
// their line; the dump shows them as U+FFFD and lists where they are.
TEST_F(TableCheckTest, TextThatIsNotUtf8IsNamedOnItsLine) {
    const std::string bad = "\xff\xfe";
    const std::string shown = "\xef\xbf\xbd\xef\xbf\xbd"; // U+FFFD twice
    Write("Tables/BulletData.csv",
          Crlf({std::string(kBulletHeader) + ",Note" + bad, "1,1,1,5,0,0,0,0,0,2,0,180,0,4" + bad + ",Templates/Bullets/Small,",
                "2,1,1,5,0,0,0,0,0,2,0,180,0,4,Templates/" + bad + ","}));
    Write("Tables/SpawnData.csv", Crlf({kSpawnHeader, "1,1,0,0,0,0,"}));
    const auto report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "BulletData.csv", 1, "header name \"Note" + shown + "\" is not UTF-8 text"))
        << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "BulletData.csv", 2, "\"LifeTime\" cell \"4" + shown + "\" is not UTF-8 text"));
    EXPECT_TRUE(Has(report, "BulletData.csv", 2, "\"LifeTime\" cell \"4" + shown + "\" is not a number"));
    EXPECT_TRUE(Has(report, "BulletData.csv", 3, "\"BulletResource\" cell \"Templates/" + shown + "\" is not UTF-8"));
    EXPECT_TRUE(Has(report, "BulletData.csv", 3, "bullet template \"Templates/" + shown + "\" does not exist"));
    EXPECT_EQ(report.problems.size(), 5u) << ::testing::PrintToString(Lines(report));

    std::ostringstream out, err;
    EXPECT_EQ(TableCheck::Dump(root / "Tables/BulletData.csv", out, err), 0);
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_TRUE(json["columnIndex"].contains("Note" + shown));
    EXPECT_EQ(json["grid"][1][13], "4" + shown);
    EXPECT_EQ(json["notUtf8"], nlohmann::json::parse(R"([{"line": 1, "column": 15}, {"line": 2, "column": 13},
                                                         {"line": 3, "column": 14}])"));
}

TEST_F(TableCheckTest, RefusedTablesSayWhy) {
    // A missing column (every one named), LF line breaks, and a missing file.
    Write("Tables/BulletData.csv", Crlf({"Key,Group,isCircle,Pos_X,Pos_Y,MoveSpeed,RandomSpeed,MoveDirection,"
                                         "RandomDirection,LifeTime,BulletResource",
                                         "1,1,0,0,0,1,0,0,0,1,Templates/Bullets/Small"}));
    Write("Tables/SpawnData.csv", std::string(kSpawnHeader) + "\n1,1,0,0,0,0,\n");
    auto report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "BulletData.csv", 1,
                    "lacks \"PosRandomX_Min\", \"PosRandomX_Max\", \"PosRandomY_Min\", \"PosRandomY_Max\";"))
        << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "SpawnData.csv", 1,
                    "lacks \"RandomGroupID\"; it must name the columns "
                    "key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID; "
                    "the table stays empty (the file has LF"));
    EXPECT_EQ(report.problems.size(), 2u) << ::testing::PrintToString(Lines(report));

    // A name behind a byte-order mark, in other letter case or with spaces is named as such. (The
    // reader drops a mark at the start of the text; one further in stays, as from joined files.)
    Write("Tables/SpawnData.csv", Crlf({"GroupID,\xEF\xBB\xBFkey,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID",
                                        "1,1,0,0,0,0,"}));
    Write("Tables/BulletData.csv", Crlf({"Key,group, isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,"
                                         "PosRandomY_Max,MoveSpeed,RandomSpeed,MoveDirection,RandomDirection,LifeTime,"
                                         "BulletResource"}));
    report = TableCheck::Check(root / "Tables");
    EXPECT_EQ(report.problems.size(), 2u) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "SpawnData.csv", 1,
                    "lacks \"key\" (it has \"key\" behind a byte-order mark (save the file as UTF-8 without BOM)); "
                    "it must name the columns key,GroupID,"))
        << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "BulletData.csv", 1,
                    "lacks \"Group\" (it has \"group\" (names are case-sensitive)), \"isCircle\" (it has "
                    "\" isCircle\" (names are not trimmed)); it must name the columns Key,Group,isCircle,"));

    Write("Tables/SpawnData.csv", Crlf({"key,GroupID,key,LoopInterval", "1,1,0,0"}));
    fs::remove(root / "Tables/BulletData.csv");
    report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "BulletData.csv", 0, "missing in")) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(
        Has(report, "SpawnData.csv", 1, "the header cannot be read: ColName = [key], ColIndex = [2]"))
        << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "SpawnData.csv", 1,
                    "; it must name the columns key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,"
                    "RandomGroupID, each once; the table stays empty"));
    for (const auto& problem : report.problems)
        EXPECT_EQ(problem.message.find('\n'), std::string::npos) << "one line per problem: " << problem.message;

    Write("Tables/SpawnData.csv", "");
    report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "SpawnData.csv", 0, "the file is empty"))
        << ::testing::PrintToString(Lines(report));
    // A missing file is reported once, not also as empty.
    EXPECT_EQ(report.problems.size(), 2u) << ::testing::PrintToString(Lines(report));

    // A folder that is not there is one problem.
    report = TableCheck::Check(root / "Nowhere");
    ASSERT_EQ(report.problems.size(), 1u) << ::testing::PrintToString(Lines(report));
    EXPECT_EQ(report.problems[0].file, (root / "Nowhere").generic_string());
    EXPECT_EQ(report.problems[0].message,
              "no such folder: expected a folder holding BulletData.csv and SpawnData.csv");
    report = TableCheck::Check(root / "Tables/SpawnData.csv");
    ASSERT_EQ(report.problems.size(), 1u) << ::testing::PrintToString(Lines(report));
    EXPECT_EQ(report.problems[0].message, "not a folder: expected a folder holding BulletData.csv and SpawnData.csv");
    Write("Tables/SpawnData.csv", Crlf({kSpawnHeader}));
    report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "SpawnData.csv", 0, "no rows: every run ends at once"))
        << ::testing::PrintToString(Lines(report));
}

TEST_F(TableCheckTest, UnbalancedQuotesAreNamedAndCostOnlyTheirLine) {
    WriteTables({kGoodBullet, "2,1,0,0,3,0,0,0,0,2,0,-1,0,4,\"Templates/Bullets/Small",
                 "3,1,0,0,3,0,0,0,0,2,0,-1,0,4,Templates/Bullets/Small\"", kGoodBullet},
                {"1,\"1\",0,0,0,0,"}); // a quoted cell is balanced
    const auto report = TableCheck::Check(root / "Tables");
    EXPECT_TRUE(Has(report, "BulletData.csv", 3, "unbalanced double quote")) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "BulletData.csv", 4, "unbalanced double quote"));
    int unbalanced = 0;
    for (const auto& problem : report.problems)
        unbalanced += problem.message.find("unbalanced") != std::string::npos ? 1 : 0;
    EXPECT_EQ(unbalanced, 2) << ::testing::PrintToString(Lines(report));
    // Each line is still its own row, with the stray quote kept in its cell.
    const auto* volley = Zibber::BulletData::GetTableData(1);
    ASSERT_NE(volley, nullptr);
    ASSERT_EQ(volley->size(), 4u);
    EXPECT_EQ((*volley)[1]->bulletResource(), "\"Templates/Bullets/Small");
    EXPECT_EQ((*volley)[2]->bulletResource(), "Templates/Bullets/Small\"");
}

// A level kept in its own folder finds its bullets as `zibber sim --tables` plays them: the game's
// resources first, then the folder's own templates; one that does not read is named as such.
TEST_F(TableCheckTest, ALevelInItsOwnFolderUsesTheGamesTemplatesThenItsOwn) {
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    fs::remove_all(root / "Tables/Templates");
    fs::create_directories(root / "Tables/Templates/Level");
    Write("Tables/Templates/Level/Own.json", R"({"name": "Own", "layer": "Bullet"})");
    Write("Tables/Templates/Level/Broken.json", R"({"layer": 1e300})");
    WriteTables({"1,1,0,0,5,0,0,0,0,2,0,180,0,4,Templates/Bullets/Small", // the game's
                 "2,1,0,0,5,0,0,0,0,2,0,180,0,4,Templates/Level/Own",     // the level's own
                 "3,1,0,0,5,0,0,0,0,2,0,180,0,4,Templates/Level/Broken"},
                {"1,1,0,0,0,0,"});
    const auto report = TableCheck::Check(root / "Tables");
    Engine::Resources::SetRoot(previousRoot);
    EXPECT_TRUE(Has(report, "BulletData.csv", 4, "bullet template \"Templates/Level/Broken\" is malformed ("))
        << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Has(report, "BulletData.csv", 4, "\"layer\" 1e+300 does not fit"));
    EXPECT_EQ(report.problems.size(), 1u) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(Engine::Templates::extraFolder().empty()) << "the lookup is put back";
}

// The level the game ships loads whole: no failed row, no missing volley or template.
TEST(ShippedLevelTest, ChecksClean) {
    const fs::path previousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    const auto report = TableCheck::Check(fs::path(ZIBBER_RESOURCES_DIR) / "Tables");
    Engine::Resources::SetRoot(previousRoot);
    std::ostringstream out;
    TableCheck::Print(report, out);
    EXPECT_TRUE(report.ok()) << out.str();
    EXPECT_GT(Zibber::BulletSpawnData::Table().size(), 0u);
}

} // namespace
