/*
 * Tests the containers that keep table rows: one row per key, a list of rows per key, a lookup by
 * level, and a table filled by a registered loader. The CSV row classes here supply a parser that
 * turns one line into a shared row, filed under its dataKey(), and may supply a precache step that
 * must succeed before any line is parsed. Tables are static to each row class, so a test loads its
 * own text before it looks. Failures are checked both by the table's content and by the log lines
 * caught with LogCapture.
 */
#include "framework/tables/BaseData.h"
#include "framework/tables/CsvTableObject.h"
#include "framework/tables/DictionaryData.h"
#include "framework/tables/LevelData.h"
#include "framework/tables/MultiDictionary.h"
#include "framework/tables/MultiDictionaryData.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tolvan::CSVData;

// A one-row-per-key row in the way the game's rows are written: a precache step resolves the
// column indexes into statics, the parser reads by index and throws on a bad "Tags" part.
class SpawnRow : public Tolvan::DictionaryData<int, SpawnRow> {
public:
    int dataKey() const override { return m_iKey; }
    static const auto& Table() { return s_dicData(); }

    // Returning false stops the load and leaves the table empty. Names are matched by case, so a
    // header spelled "Key" gives a negative index for "key".
    static bool PrecacheData(const CSVData& csv) {
        s_iKeyCol = csv.GetColumnIndex("key");
        if (s_iKeyCol < 0)
            return false;
        s_iTagsCol = csv.GetColumnIndex("Tags");
        return s_iTagsCol >= 0;
    }
    // A line can end in three ways: a row is kept, nullptr skips the line silently, and an
    // exception skips it with a log entry. Neither skip stops the lines after it.
    static std::shared_ptr<SpawnRow> ParseData(const CSVData& csv, int line) {
        auto row = std::make_shared<SpawnRow>();
        row->m_iKey = csv.GetInt(line, s_iKeyCol, 0, true);
        const auto& tags = csv.GetString(line, s_iTagsCol);
        if (tags && *tags == "bad")
            throw std::invalid_argument("bad tag");
        if (tags && *tags == "skip")
            return nullptr;
        // A cell without a value becomes an empty string.
        row->m_szTags = tags.value_or("");
        return row;
    }
    static bool Load(const std::string& text) { return LoadData(text, &ParseData, &PrecacheData); }

    int m_iKey = 0;
    std::string m_szTags;

private:
    // PrecacheData writes these and ParseData reads them, so a parser call relies on the precache
    // step having run for the same text.
    static inline int s_iKeyCol = -1;
    static inline int s_iTagsCol = -1;
};

// A grouped row: every row of a group is kept.
class GroupRow : public Tolvan::MultiDictionaryData<int, GroupRow> {
public:
    // The key is the group and not the row's own number, which is what brings several rows into
    // one list.
    int dataKey() const override { return m_iGroupID; }
    static const auto& Table() { return s_dicData(); }
    static std::shared_ptr<GroupRow> ParseData(const CSVData& csv, int line) {
        auto row = std::make_shared<GroupRow>();
        // Columns are looked up by name on each line, so this row needs no precache step and the
        // tests pass nullptr for it.
        row->m_iKey = csv.GetInt(line, "Key");
        row->m_iGroupID = csv.GetInt(line, "Group");
        return row;
    }
    int m_iKey = 0;
    int m_iGroupID = 0;
};

// Collects the keys in the order the table iterates, so that a test can check the order too.
std::vector<int> SpawnKeys() {
    std::vector<int> keys;
    for (const auto& [key, row] : SpawnRow::Table())
        keys.push_back(key);
    return keys;
}

TEST(DictionaryData, KeepsTheFirstRowOfAKeyAndSkipsFailingRows) {
    const std::string text = "key,Tags\r\n9,a\r\n3,b\r\n9,c\r\n4,bad\r\n5,skip\r\n7,d\r\n";
    LogCapture log;
    // Rows that fail do not make the load fail.
    ASSERT_TRUE(SpawnRow::Load(text));
    EXPECT_EQ(SpawnKeys(), (std::vector<int>{9, 3, 7})); // text order, not key order
    EXPECT_EQ(SpawnRow::GetDataInternal(9)->m_szTags, "a");
    EXPECT_EQ(SpawnRow::GetDataInternal(5), nullptr);
    ASSERT_EQ(log.lines().size(), 2u); // the skipped row is silent
    EXPECT_EQ(log.lines()[0], "load row failed. table = [" + text +
                                  "], row = [3]\nerror = An item with the same key has already been added. Key: 9");
    EXPECT_EQ(log.lines()[1], "load row failed. table = [" + text + "], row = [4]\nerror = bad tag");
}

TEST(DictionaryData, FailedLoadsLeaveTheTableEmpty) {
    struct Case {
        std::optional<std::string> text;
        bool withParser;
        std::size_t logLines;
    };
    const Case cases[] = {
        {"key,Tags\r\n1,a\r\n", false, 0},     // no parser
        {std::nullopt, true, 0},               // missing table
        {"key,key,Tags\r\n1,1,a\r\n", true, 1}, // repeated name in the header
        {"Key,Tags\r\n1,a\r\n", true, 2},       // precache refuses: "key" is spelled "Key"
    };
    for (const Case& c : cases) {
        // Filling the table first proves that the failed load emptied it, and that it was not
        // empty all along.
        ASSERT_TRUE(SpawnRow::Load("key,Tags\r\n1,a\r\n"));
        LogCapture log;
        // LoadData is called directly because Load takes a plain string and passes a parser, so it
        // can express neither a missing table nor a missing parser.
        const bool loaded = c.withParser ? SpawnRow::LoadData(c.text, &SpawnRow::ParseData, &SpawnRow::PrecacheData)
                                         : SpawnRow::LoadData(c.text, nullptr, &SpawnRow::PrecacheData);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(SpawnRow::Table().empty());
        EXPECT_EQ(log.lines().size(), c.logLines);
    }
    LogCapture log;
    const std::string text = "Key,Tags\r\n1,a\r\n";
    EXPECT_FALSE(SpawnRow::Load(text));
    EXPECT_EQ(log.lines().back(), "load precaching failed. table = [" + text + "]");
}

TEST(MultiDictionaryData, KeepsEveryRowOfAGroupInTextOrder) {
    // The last line has no number as its group. It is still kept, under group 0.
    const std::string text = "Key,Group\r\n1,7\r\n2,3\r\n3,7\r\n4,x\r\n";
    LogCapture log;
    ASSERT_TRUE(GroupRow::LoadData(text, &GroupRow::ParseData, nullptr));
    ASSERT_NE(GroupRow::GetDataInternal(7), nullptr);
    std::vector<int> keys;
    for (const auto& row : *GroupRow::GetDataInternal(7))
        keys.push_back(row->m_iKey);
    EXPECT_EQ(keys, (std::vector<int>{1, 3}));
    // Keys come in the order they were first seen, so 7 stays ahead of 3.
    EXPECT_EQ(GroupRow::Table().Keys(), (std::vector<int>{7, 3, 0})); // "x" reads as 0, logged
    EXPECT_EQ(log.CountStartingWith("CSVData GetInt failed."), 1u);
    EXPECT_EQ(GroupRow::GetDataInternal(5), nullptr);

    ASSERT_TRUE(GroupRow::LoadData("Key,Group\r\n9,5\r\n", &GroupRow::ParseData, nullptr));
    EXPECT_EQ(GroupRow::Table().Keys(), (std::vector<int>{5})); // a load replaces the content
}

TEST(MultiDictionary, RemovingTheLastValueRemovesTheKey) {
    Tolvan::MultiDictionary<std::string, int> map;
    // The pair b, 1 is added twice and both are kept: a list may hold equal values.
    map.Add("b", 1);
    map.Add("a", 2);
    map.Add("b", 1);
    map.Add("b", 3);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(map["b"], (std::vector<int>{1, 1, 3}));

    // Taken before the removals, so the end of the test can show that they did not reach it.
    const Tolvan::MultiDictionary<std::string, int> copy = map;
    // Remove takes out one matching value, turning 1, 1, 3 into 1, 3. The result tells whether the
    // key itself went away, so it is false here although a value was removed.
    EXPECT_FALSE(map.Remove("b", 1)); // values remain
    EXPECT_EQ(map["b"], (std::vector<int>{1, 3}));
    EXPECT_FALSE(map.Remove("b", 9));
    EXPECT_FALSE(map.Remove("c", 1));
    EXPECT_FALSE(map.Remove("a", 9)); // not found and values remain
    EXPECT_TRUE(map.Remove("a", 2));
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_EQ(map.CountKey(), 1u);
    EXPECT_TRUE(map.RemoveKey("b"));
    EXPECT_FALSE(map.RemoveKey("b"));
    // Reading an absent key throws; it does not create an entry as std::map would.
    EXPECT_THROW(map["b"], std::out_of_range);

    // the copy kept its own lists
    std::vector<int> values;
    ASSERT_TRUE(copy.TryGetValue("b", values));
    EXPECT_EQ(values, (std::vector<int>{1, 1, 3}));
    EXPECT_FALSE(copy.TryGetValue("z", values));
    // The lists follow key order, b before a.
    EXPECT_EQ(copy.Values(), (std::vector<std::vector<int>>{{1, 1, 3}, {2}}));
}

TEST(MultiDictionary, KeepsKeyOrderAfterARemoval) {
    Tolvan::MultiDictionary<int, int> map;
    for (int key : {5, 1, 4, 2})
        map.Add(key, key * 10);
    ASSERT_TRUE(map.RemoveKey(1));
    // A key that was removed and added again goes to the end and does not return to its old place.
    map.Add(1, 7);
    std::vector<std::pair<int, std::vector<int>>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int, std::vector<int>>>{{5, {50}}, {4, {40}}, {2, {20}}, {1, {7}}}));
    EXPECT_EQ(map[4], (std::vector<int>{40})); // the index follows the shifted entries
}

struct Level : Tolvan::ILevelData {
    explicit Level(int value) : m_iLevel(value) {}
    int level() const override { return m_iLevel; }
    int m_iLevel;
};

TEST(LevelData, GivesTheFirstLevelAboveOrTheLast) {
    Tolvan::LevelData<Level> levels;
    EXPECT_EQ(levels.GetData(1), nullptr);
    levels.m_data = {Level(3), Level(6), Level(9)};
    // Pairs of asked and given level. The level must be strictly above the asked one, so 3 gives
    // 6. For 9 and 100 nothing is higher and the last level is given.
    const std::pair<int, int> cases[] = {{5, 6}, {9, 9}, {0, 3}, {3, 6}, {100, 9}};
    for (const auto& [asked, given] : cases)
        EXPECT_EQ(levels.GetData(asked)->level(), given) << asked;
}

TEST(CsvTableObject, ColumnInfoResolvesItsIndex) {
    CSVData csv;
    // A header without rows is enough for the column lookup.
    ASSERT_TRUE(csv.ParseCSV("Id,Name\r\n"));
    Tolvan::CsvTableObject::ColumnInfo info;
    info.m_szColumnName = "Name";
    EXPECT_FALSE(info.Initialize(nullptr));
    EXPECT_TRUE(info.Initialize(&csv));
    EXPECT_EQ(info.m_iColIndex, 1);

    LogCapture log;
    info.m_szColumnName = "Missing";
    EXPECT_FALSE(info.Initialize(&csv));
    ASSERT_EQ(log.lines().size(), 2u);
    // The entry from Initialize is the second of the two, after the one for the failed lookup.
    EXPECT_EQ(log.lines()[1], "ColumnInfo.Initialize() is failed! columnName = [Missing]");
}

class Reward : public Tolvan::BaseData<std::string, Reward> {
public:
    // Clearing first lets the same key be added on each call; TryAdd's result becomes the result
    // of the load.
    static bool Fill(const std::string& text) {
        dictionary().Clear();
        auto row = std::make_shared<Reward>();
        row->m_szText = text;
        return dictionary().TryAdd("first", std::move(row));
    }
    std::string m_szText;
};

TEST(BaseData, LoadsThroughTheGivenLoader) {
    // No loader is registered yet, so there is nothing to run and the load reports false.
    EXPECT_FALSE(Reward::LoadData("ignored", Reward::DataLoader()));
    EXPECT_EQ(Reward::GetData("first"), nullptr);

    Reward::s_dataLoader().Add(&Reward::Fill);
    EXPECT_TRUE(Reward::LoadData("gold", Reward::s_dataLoader().Get()));
    ASSERT_NE(Reward::GetData("first"), nullptr);
    EXPECT_EQ(Reward::GetData("first")->m_szText, "gold");
    // Call runs the registered loader directly, without going through LoadData, and the new row
    // replaces "gold".
    EXPECT_TRUE(Reward::s_dataLoader().Call("silver"));
    EXPECT_EQ(Reward::GetData("first")->m_szText, "silver");
}

} // namespace
