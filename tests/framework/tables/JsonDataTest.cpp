// JSON tables from text resources (plain and protected) and settings assets.

#include "framework/tables/JsonData.h"
#include "framework/tables/TemplateSettings.h"

#include "LogCapture.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

using Tolvan::ProtectedText;

// The table belongs to the row class, not to a test, so rows loaded by one test are still there in
// the next. Tests that look at the table therefore load it first.
class Coupon : public Tolvan::JsonData<int, Coupon> {
public:
    int Id() const override { return Key; }
    void Id(int value) override { Key = value; }

    int Key = 0;
    int Group = 0;
    std::string NoRandomValue;
};
// The defaulted form keeps a member's initial value when its field is absent, so {"Key": 1,
// "Group": 2} reads with an empty NoRandomValue instead of failing. It has to stand in the
// namespace of the type, where the JSON library finds the conversions by argument lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Coupon, Key, Group, NoRandomValue)

// A row class no test loads successfully.
class NeverLoaded : public Tolvan::JsonData<int, NeverLoaded> {
public:
    int Id() const override { return Key; }
    void Id(int value) override { Key = value; }
    int Key = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NeverLoaded, Key)

struct GameSettings {
    // A failed settings load is expected to give these initial values back.
    float speed = 1.0f;
    std::string title = "default";
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameSettings, speed, title)

class JsonDataTest : public ::testing::Test {
protected:
    // The process id in the directory name keeps test processes that run at the same time out of
    // each other's files. The old root is saved first because SetRoot replaces it for the whole
    // process.
    void SetUp() override {
        m_previousRoot = Engine::Resources::Root();
        m_root = std::filesystem::temp_directory_path() / ("zibber-json-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "tables");
        Engine::Resources::SetRoot(m_root);
    }
    void TearDown() override {
        Engine::Resources::SetRoot(m_previousRoot);
        // The key is shared by the process as well. It is cleared here because the protected text
        // test expects to start without one.
        ProtectedText::SetKey(std::nullopt);
        std::filesystem::remove_all(m_root);
    }
    // Binary mode keeps line ends as given. The stream is a temporary, so the file is flushed and
    // closed when the statement ends, before a load reads it. Only directories made in SetUp
    // exist.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(m_root / path, std::ios::binary) << text;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_previousRoot;
};

// Key 3 stands before key 1 so that array order and key order differ, and the second row leaves
// out NoRandomValue.
constexpr const char* kCoupons =
    R"([{"Key": 3, "Group": 1, "NoRandomValue": "HELLO"}, {"Key": 1, "Group": 2}])";

TEST_F(JsonDataTest, ALoadReplacesTheTableAndAFailedOneKeepsIt) {
    Write("tables/InCouponTable.json", kCoupons);
    Coupon::LoadTable("tables/InCouponTable.json", false);
    ASSERT_NE(Coupon::table(), nullptr);
    ASSERT_EQ(Coupon::table()->size(), 2u);
    EXPECT_EQ(Coupon::table()->begin()->first, 3); // array order
    EXPECT_EQ(Coupon::GetTableDataInternal(3)->NoRandomValue, "HELLO");
    EXPECT_EQ(Coupon::GetTableDataInternal(1)->Group, 2);
    EXPECT_EQ(Coupon::GetTableDataInternal(2), nullptr);

    // Capturing starts after the good load, so the count below covers only the two failing ones.
    LogCapture log;
    Write("tables/Broken.json", R"({"Key": 1})");
    Coupon::LoadTable("tables/Broken.json", false);
    Coupon::LoadTable("tables/Missing.json", false);
    EXPECT_EQ(Coupon::table()->size(), 2u);
    // One line for each failed load: the object that is not an array gives the first, the missing
    // file the second.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find(".Load(tables/Missing.json, False) is failed - loading failed"),
              std::string::npos);

    Write("tables/Duplicate.json", R"([{"Key": 5}, {"Key": 5}])");
    // A repeated key is thrown to the caller, unlike the two failures above, yet the two old rows
    // must survive it. New rows may thus replace the table only after the whole array is accepted.
    EXPECT_THROW(Coupon::LoadTable("tables/Duplicate.json", false), std::invalid_argument);
    EXPECT_EQ(Coupon::table()->size(), 2u);

    Write("tables/One.json", R"([{"Key": 8}])");
    Coupon::LoadTable("tables/One.json", false);
    EXPECT_EQ(Coupon::table()->size(), 1u);
    // Key 3 is gone, which shows that a load replaces rows and does not merge them.
    EXPECT_EQ(Coupon::GetTableDataInternal(3), nullptr);
}

TEST_F(JsonDataTest, AFirstFailedLoadLeavesAnEmptyTable) {
    // The table pointer is null until the first load is tried; after a failed one it points to an
    // empty table.
    EXPECT_EQ(NeverLoaded::table(), nullptr);
    EXPECT_EQ(NeverLoaded::GetTableDataInternal(1), nullptr);
    NeverLoaded::LoadTable("tables/Missing.json", false);
    ASSERT_NE(NeverLoaded::table(), nullptr);
    EXPECT_TRUE(NeverLoaded::table()->empty());
    EXPECT_EQ(NeverLoaded::arrayToJson({}), R"({"array":[]})");
}

TEST_F(JsonDataTest, ArraysAreReadAndWrittenThroughTheWrapper) {
    // Writing wraps the rows in an object under "array" while reading takes a bare array, so the
    // round trip below has to cut the array out again.
    const std::string json = Coupon::arrayToJson(*Coupon::getJsonArray(kCoupons));
    // rfind with position 0 can match only at the start, which makes this a prefix check. Group
    // comes before Key because the JSON library sorts object keys.
    EXPECT_EQ(json.rfind(R"({"array":[{"Group":1,"Key":3,"NoRandomValue":"HELLO"})", 0), 0u);
    const auto back = Coupon::getJsonArray(nlohmann::json::parse(json).at("array").dump());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size(), 2u);

    // The fourth text would become a well-formed object if it were merely pasted behind {"array":
    // and so must be refused as it stands.
    for (const char* notRows : {"", "{\"Key\": 1}", "[1, 2]", "[] , \"array\": [{\"Key\": 9}]", "[]}"})
        EXPECT_EQ(Coupon::getJsonArray(notRows), std::nullopt) << notRows;
    // No rows is a valid result, distinct from the nullopt of a refused text.
    EXPECT_EQ(Coupon::getJsonArray("[]")->size(), 0u);
}

// A row with numbers of every kind its fields take, and one more field it does not read.
struct Measured : Tolvan::JsonData<int, Measured> {
    int Id() const override { return Key; }
    void Id(int value) override { Key = value; }
    int Key = 0;
    unsigned Count = 0;
    std::int64_t Stamp = 0;
    float Weight = 0.0f;
    std::vector<int> Items;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Measured, Key, Count, Stamp, Weight, Items)

// A number that does not fit the integer field it fills fails the text as a wrong type does;
// floating fields and fields the row does not read take any number.
TEST_F(JsonDataTest, NumbersThatDoNotFitTheirIntegerFieldFailTheRows) {
    // Each value lies just or far outside its field: 3000000000 is above the int maximum
    // 2147483647, 9.3e18 is above the 64-bit maximum of about 9.22e18, and -1.5 cuts to -1, which
    // no unsigned field holds. List elements are checked like single fields.
    const char* const refused[] = {
        R"([{"Key": 1e300}])",
        R"([{"Key": 3000000000}])",
        R"([{"Key": -2147483649.0}])",
        R"([{"Count": -1}])",
        R"([{"Count": -1.5}])",
        R"([{"Stamp": 9.3e18}])",
        R"([{"Items": [1, 2, -1e300]}])",
        R"([{"Items": [3e9]}])",
    };
    for (const char* text : refused)
        EXPECT_EQ(Measured::getJsonArray(text), std::nullopt) << text;

    // The range is judged after the fraction is cut: -2147483648.5 becomes -2147483648, the lowest
    // int, and passes.
    const auto rows = Measured::getJsonArray(
        R"([{"Key": -2147483648.5, "Count": 4294967295, "Stamp": -9.2e18, "Weight": 1e30,
             "Items": [7.9, -2], "Unread": 1e300}])");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    const Measured& row = rows->front();
    // Written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(row.Key, -2147483647 - 1); // the fraction is cut off
    EXPECT_EQ(row.Count, 4294967295u);
    EXPECT_EQ(row.Stamp, std::int64_t{-9200000000000000000});
    EXPECT_FLOAT_EQ(row.Weight, 1e30f);
    EXPECT_EQ(row.Items, (std::vector<int>{7, -2}));
    EXPECT_EQ(Measured::getJsonArray(std::string(300, '[') + std::string(300, ']')), std::nullopt);
}

TEST_F(JsonDataTest, ProtectedResourcesOpenOnlyWithTheKeyAndTheirOwnPath) {
    const std::string path = "tables/Secret.json";
    EXPECT_EQ(ProtectedText::Protect(path, kCoupons), ""); // no key: nothing to seal with
    ProtectedText::SetKey(Platform::RandomSecretKey());
    // The added line end must not keep the text from opening.
    Write(path, ProtectedText::Protect(path, kCoupons) + "\n");
    // The text sealed for Secret.json is stored under another name, and reading it there gives an
    // empty string below.
    Write("tables/Moved.json", ProtectedText::Protect(path, kCoupons));

    EXPECT_EQ(Coupon::LoadFileFromResources(path, true), kCoupons);
    EXPECT_EQ(Coupon::LoadFileFromResources("tables/Moved.json", true), "");
    EXPECT_NE(Coupon::LoadFileFromResources(path, false), kCoupons); // the plain read sees the protected form
    Coupon::LoadTable(path, true);
    EXPECT_EQ(Coupon::table()->size(), 2u);

    // The file is unchanged; only the key differs from the one that sealed it.
    ProtectedText::SetKey(Platform::RandomSecretKey()); // another key
    EXPECT_EQ(Coupon::LoadFileFromResources(path, true), "");
}

TEST_F(JsonDataTest, SettingsLoadOrFallBackToDefaults) {
    using Settings = Tolvan::TemplateSettings<GameSettings>;
    Write("Settings.json", R"({"speed": 2.5, "title": "fast"})");
    EXPECT_TRUE(Settings::LoadSettings("Settings"));
    EXPECT_EQ(Settings::s_settings().speed, 2.5f);
    EXPECT_EQ(Settings::s_settings().title, "fast");

    LogCapture log;
    EXPECT_FALSE(Settings::LoadSettings("Missing"));
    // Unlike a table, the settings do not keep the values of the last good load: "fast" gives way
    // to the default.
    EXPECT_EQ(Settings::s_settings().title, "default");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("GameSettings"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("Missing"), std::string::npos);
}

} // namespace
