/*
 * Fixes how numbers, case-insensitive comparison and currency symbols come out. The current
 * culture is shared state behind static calls, so the formatting tests run in a fixture that
 * remembers its name and restores it afterwards. Such a test sets a culture, asserts that the tag
 * was accepted, and then compares the formatted texts. The comparison and currency tests set no
 * culture and need no fixture.
 */
#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

using Platform::Culture;

// Pins a culture for one test and puts the previous one back.
class CultureTest : public ::testing::Test {
protected:
    void SetUp() override { m_szSaved = Culture::CurrentName(); }
    // Runs after a failed ASSERT too, so a test that returns early cannot leave its culture behind
    // for the next one.
    void TearDown() override { Culture::SetCurrent(m_szSaved); }
    std::string m_szSaved;
};

TEST_F(CultureTest, GroupsIntegersByTheCurrentCulture) {
    struct Case {
        const char* culture;
        std::int64_t value;
        std::string expected;
    };
    // The last row is the smallest std::int64_t, whose magnitude does not fit the type: code that
    // negated it before grouping would overflow.
    const Case cases[] = {
        {"en-US", 1234567, "1,234,567"},
        {"de-DE", 1234567, "1.234.567"},
        {"en-US", -1234, "-1,234"},
        {"es-ES", 1234, "1.234"}, // es groups four digits too, as every culture does here
        {"", 1234567, "1,234,567"},
        {"en-US", 999, "999"},
        {"en-US", std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Culture::SetCurrent(c.culture)) << c.culture;
        EXPECT_EQ(Culture::FormatInteger(c.value), c.expected) << c.culture << " " << c.value;
    }
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(Culture::FormatInteger(1234567, false), "1234567");
}

// Ties move away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding half to even would give
// 2 and -2.
TEST_F(CultureTest, FixedRoundsHalfAwayFromZeroWithoutNegativeZero) {
    ASSERT_TRUE(Culture::SetCurrent("en-US"));
    EXPECT_EQ(Culture::FormatFixed(2.5, 0), "3");
    EXPECT_EQ(Culture::FormatFixed(-2.5, 0), "-3");
    EXPECT_EQ(Culture::FormatFixed(1234567.49, 0), "1,234,567");
    // The value rounds to zero, and the minus sign has to go with it.
    EXPECT_EQ(Culture::FormatFixed(-0.4, 0), "0");
    EXPECT_EQ(Culture::FormatFixed(1234.5, 2), "1,234.50");
    EXPECT_EQ(Culture::FormatFixed(std::nan(""), 0), "NaN");
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(Culture::FormatFixed(1234.5, 1, false), "1234,5");
}

TEST_F(CultureTest, UpToRoundsHalfAwayFromZeroAndDropsTrailingZeros) {
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    // Two is the most decimals written, not a fixed count: 1.5 stays 1,5 and 1024.0 loses its
    // mark. 1.125 is stored exactly, so it is a true tie and goes up to 1,13.
    const std::pair<double, std::string> cases[] = {
        {1.5, "1,5"}, {1.125, "1,13"}, {1024.0, "1024"}, {-0.001, "0"}, {-2.345, "-2,35"}, {0.005, "0,01"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Culture::FormatUpTo(value, 2, false), expected) << value;
    EXPECT_EQ(Culture::FormatUpTo(12345.0, 2), "12.345");
    ASSERT_TRUE(Culture::SetCurrent("en-US"));
    EXPECT_EQ(Culture::FormatUpTo(1.5, 0), "2");
}

TEST_F(CultureTest, DecimalSeparatorFollowsTheCurrentCulture) {
    const std::pair<const char*, const char*> cases[] = {{"en-US", "."}, {"de-DE", ","}, {"fr-FR", ","}, {"", "."}};
    for (const auto& [culture, mark] : cases) {
        ASSERT_TRUE(Culture::SetCurrent(culture)) << culture;
        EXPECT_EQ(Culture::DecimalSeparator(), mark) << culture;
    }
}

TEST_F(CultureTest, DecimalTextKeepsItsDigitsAndRejectsNonNumbers) {
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(Culture::FormatDecimal("1.25", false), "1,25");
    // The digits are taken as written, so the trailing zero stays, and so does the sign of "-0"
    // below.
    EXPECT_EQ(Culture::FormatDecimal("1.50", false), "1,50");
    EXPECT_EQ(Culture::FormatDecimal("-0", false), "-0");
    EXPECT_EQ(Culture::FormatDecimal("-12345.125", true), "-12.345,125");
    EXPECT_EQ(Culture::FormatDecimal("abc", true), std::nullopt);
    EXPECT_EQ(Culture::FormatDecimal("", true), std::nullopt);
}

TEST_F(CultureTest, SetCurrentRefusesMalformedTagsAndKeepsTheCulture) {
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(Culture::CurrentName(), "de-DE");
    EXPECT_FALSE(Culture::SetCurrent("not a tag!"));
    // A refused tag leaves the previous culture in force instead of falling back to the invariant
    // one.
    EXPECT_EQ(Culture::CurrentName(), "de-DE");
    ASSERT_TRUE(Culture::SetCurrent(""));
    EXPECT_EQ(Culture::CurrentName(), "");
}

TEST(CultureCase, ComparesWithFullCaseFolding) {
    EXPECT_TRUE(Culture::EqualsIgnoreCase("HeLLo", "hello"));
    // Full folding can change the length: ß folds to ss, so six letters equal seven.
    EXPECT_TRUE(Culture::EqualsIgnoreCase("STRASSE", "straße"));
    EXPECT_TRUE(Culture::EqualsIgnoreCase("ΣΊΣΥΦΟΣ", "σίσυφος"));
    // By bytes "Banana" would come first, since 'B' is 0x42 and 'a' is 0x61.
    EXPECT_LT(Culture::CompareIgnoreCase("apple", "Banana"), 0);
    EXPECT_GT(Culture::CompareIgnoreCase("b", "A"), 0);
}

TEST(CultureCurrency, FindsSymbolsOfRegionalCurrencies) {
    EXPECT_EQ(Culture::CurrencySymbolForCode("USD"), "$");
    EXPECT_EQ(Culture::CurrencySymbolForCode("EUR"), "€");
    EXPECT_EQ(Culture::CurrencySymbolForCode("KRW"), "₩");
    EXPECT_EQ(Culture::CurrencySymbolForCode("XYZ"), std::nullopt);
    EXPECT_EQ(Culture::CurrencySymbolForCode("US"), std::nullopt);
}

} // namespace
