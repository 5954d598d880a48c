/*
 * Turns durations into text and compares the results with exact strings. A NumberPattern writes
 * one number, a TimeFormat joins four such patterns with a largest unit, a smallest unit and a
 * rounding choice, and the extension functions split seconds, day-to-second components or a
 * TimeSpan into the numbers that go in. The decimal mark comes from the process-wide culture, so
 * the fixture fixes that before each test and the expected strings depend on it. Most tests are
 * tables of cases run through one loop, with the input streamed into the failure message.
 */
#include "framework/time/DurationText.h"
#include "framework/time/NumberPattern.h"
#include "framework/time/TimeFormat.h"

#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Tolvan::TimeFormat;
using Tolvan::TimeSpan;
using Unit = TimeFormat::Unit;
namespace FloatExtensions = Tolvan::FloatExtensions;

// Pins the number culture for a test and puts back the one it found.
class DurationTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion below, because GoogleTest runs TearDown even when SetUp fails
        // fatally, and TearDown would then set an empty name.
        m_szSaved = Platform::Culture::CurrentName();
        ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    }
    void TearDown() override { Platform::Culture::SetCurrent(m_szSaved); }

private:
    std::string m_szSaved;
};

// A 0 is a digit that is written even when it is zero and a # one that is dropped when it is;
// other characters are copied. The integer part grows past its padding, so "00:" gives 05: for 5
// but 123: for 123. A pattern with no digit place, such as "D", comes out as it stands without the
// number.
TEST_F(DurationTextTest, NumberPatternsWriteDigitsPaddingAndOptionalDecimals) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // Decimals are rounded to the places the pattern has, with ties going away from zero: 0.25 in
    // "0.#" gives 0.3. Rounding can carry into the whole part, so 59.96 gives 60 and the optional
    // decimal disappears together with its mark.
    const Case cases[] = {
        {"0:", 5, "5:"},           {"00:", 5, "05:"},          {"00:", 123, "123:"},
        {"00", 0, "00"},           {" 0.#s", 12.34, " 12.3s"}, {" 0.#s", 12.0, " 12s"},
        {"0.##", 0.05, "0.05"},    {"0.##", 1.5, "1.5"},       {"0.##", 0.004, "0"},
        {"0.#", 0.25, "0.3"},      {"0.#", 59.96, "60"},       {"0.00", 1.5, "1.50"},
        {"0일", 3, "3일"},         {" 0分钟", 7, " 7分钟"},    {"#.#", 0.5, ".5"},
        {"0.", 5, "5"},            {"D", 5, "D"},              {"", 5, ""},
        {"0:", -5, "-5:"},         {"0", 1e20, "100000000000000000000"},
        {"0.00", 1e308, "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336.00"}, // too large to scale: written whole
    };
    for (const Case& c : cases) {
        // The bracket stands in for text the caller already has; Append must add after it and not
        // replace it.
        std::string out = "[";
        Tolvan::NumberPattern(c.pattern).Append(c.value, out);
        EXPECT_EQ(out, std::string("[") + c.expected) << c.pattern << " " << c.value;
    }
}

// Splits a count of seconds into units and leaves out those that are zero and not required by the
// format. 3909 is 1 * 3600 + 5 * 60 + 9, hence 1:05:09.
TEST_F(DurationTextTest, RemainSecondsToTextFollowsTheFormat) {
    struct Case {
        float seconds;
        const TimeFormat& format;
        const char* expected;
    };
    // A unit starts to count strictly above its length, so 86400 is still 24 hours. Its minutes
    // are zero and left out, which makes "24:00" hours followed by seconds, not hours and minutes.
    // Negative input and NaN come out as zero: formats with a required unit still write it, the
    // full-text ones give an empty string. Formats that round up turn 59.2 into 60, while 62.25 in
    // a one-decimal format leaves 2.25 seconds, written 2.3.
    const Case cases[] = {
        {3909.0f, TimeFormat::Default(), "1:05:09"},
        {90061.0f, TimeFormat::Default(), "1D 1:01:01"},
        {86700.0f, TimeFormat::DefaultHours(), "24:05:00"},
        {12.34f, TimeFormat::EnglishFullTextMilli(), " 12.3s"},
        {0.0f, TimeFormat::EnglishFullText(), ""},
        {59.2f, TimeFormat::Default(), "60"},
        {60.0f, TimeFormat::Default(), "60"},      // strictly above a minute to count one
        {3600.0f, TimeFormat::Default(), "60:00"}, // exactly an hour is 60 minutes
        {86400.0f, TimeFormat::Default(), "24:00"}, // a 0 minute count is below Default's minimum unit
        {-5.0f, TimeFormat::Default(), "00"},
        {-5.0f, TimeFormat::DefaultHours(), "00:00"},
        {-5.0f, TimeFormat::EnglishFullText(), ""},
        {3723.0f, TimeFormat::KoreanFullText(), " 1시간 2분 3초"},
        {90061.0f, TimeFormat::KoreanFullText(), "1일 1시간 1분 1초"},
        {90061.5f, TimeFormat::KoreanFullTextMilli(), "1일1시간1분1.5초"},
        {3723.0f, TimeFormat::EnglishFullText(), " 1h 2m 3s"},
        {3723.0f, TimeFormat::ChineseFullText(), " 1小时 2分钟 3秒"},
        {62.25f, TimeFormat::ChineseFullTextMilli(), " 1分钟 2.3秒"},
        {125.5f, TimeFormat::DefaultFullMilli(), "02:5.5"},
        {90061.0f, TimeFormat::KoreanDay(), "1일1:01:01"},
        {30.0f, TimeFormat::KoreanDayMin(), "00:30"},
        {std::numeric_limits<float>::quiet_NaN(), TimeFormat::Default(), "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatExtensions::RemainSecondsToText(c.seconds, c.format), c.expected) << c.seconds;
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(3909.0f), "1:05:09") << "no format: Default";
}

// Units above the format's maximum are multiplied down into the largest one shown, so no time is
// lost when the day or hour pattern goes unused.
TEST_F(DurationTextTest, ToTextFoldsUnitsAboveTheLargestShown) {
    const TimeFormat minutesMax("0D ", "0:", "00:", "00", Unit::MINUTE, Unit::SECOND, true);
    const TimeFormat secondsMax("0D ", "0:", "00:", " 0.#s", Unit::SECOND, Unit::NONE, false);
    // Asks for a minimum above its maximum on purpose; the format lowers the minimum to NONE, as
    // checked at the end of the test.
    const TimeFormat noneMax("0D ", "0:", "00:", "0", Unit::NONE, Unit::FULL, false);
    struct Case {
        int days, hours, minutes;
        float seconds;
        const TimeFormat& format;
        const char* expected;
    };
    // The seconds-only row adds up as 3600 + 120 + 3.5 = 3723.5. In the last row 40000 days are
    // 40000 * 1440 = 57600000 minutes, which fit in 32 bits, whereas the same span in seconds,
    // 3456000000, would not.
    const Case cases[] = {
        {1, 1, 1, 1.0f, TimeFormat::Default(), "1D 1:01:01"},
        {0, 0, 0, 0.0f, TimeFormat::Default(), "00"},
        {1, 2, 3, 4.0f, minutesMax, "1563:04"},     // (24 + 2) * 60 + 3 minutes
        {0, 1, 2, 3.5f, secondsMax, " 3723.5s"},    // everything in seconds
        {1, 0, 0, 0.0f, noneMax, "86400"},          // no largest unit: seconds; minimum clipped to it
        {0, -1, 30, 0.0f, minutesMax, "00"},        // -60 + 30 minutes: a negative count is not shown
        {2, 0, 0, 0.0f, TimeFormat::KoreanFullText(), "2일"},
        {0, 0, 0, 0.4f, TimeFormat::Default(), "01"}, // seconds round up
        {0, 0, 0, 0.4f, TimeFormat::EnglishFullTextMilli(), " 0.4s"},
        {40000, 0, 0, 0.0f, minutesMax, "57600000:00"}, // folding many days cannot overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatExtensions::ToText(c.days, c.hours, c.minutes, c.seconds, c.format), c.expected)
            << c.days << " " << c.hours << " " << c.minutes << " " << c.seconds;
    EXPECT_EQ(FloatExtensions::ToText(0, 1, 2, 3.0f), "1:02:03") << "no format: Default";
    EXPECT_EQ(noneMax.unitMin(), Unit::NONE) << "the minimum is never above the maximum";
    EXPECT_EQ(minutesMax.unitMin(), Unit::SECOND);
}

// These settings explain texts expected elsewhere: with HOUR as maximum 86700 seconds read
// 24:05:00 and not a day, and with MINUTE as minimum a negative time reads 00:00 where Default
// gives 00.
TEST_F(DurationTextTest, ReadyMadeFormatsHoldTheirSettings) {
    const TimeFormat& format = TimeFormat::KoreanFullTextMilli();
    EXPECT_EQ(format.days(), "0일");
    EXPECT_EQ(format.hours(), "0시간");
    EXPECT_EQ(format.minutes(), "0분");
    EXPECT_EQ(format.seconds(), "0.#초");
    EXPECT_EQ(format.unitMax(), Unit::FULL);
    EXPECT_EQ(format.unitMin(), Unit::NONE);
    EXPECT_FALSE(format.ceilSeconds());
    EXPECT_TRUE(TimeFormat::DefaultHours().ceilSeconds());
    EXPECT_EQ(TimeFormat::DefaultHours().unitMax(), Unit::HOUR);
    EXPECT_EQ(TimeFormat::DefaultHours().unitMin(), Unit::MINUTE);
}

// The point in a pattern marks a place, and the current culture supplies the character written
// there. The culture is changed inside the test, and TearDown puts the saved one back.
TEST_F(DurationTextTest, ACommaDecimalCultureWritesItsMark) {
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(12.34f, TimeFormat::EnglishFullTextMilli()), " 12,3s");
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(125.25f, TimeFormat::DefaultFullMilli()), "02:5,25");
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(3909.0f), "1:05:09") << "no decimals: no mark";
    ASSERT_TRUE(Platform::Culture::SetCurrent("fr-FR"));
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(62.5f, TimeFormat::ChineseFullTextMilli()), " 1分钟 2,5秒");
}

// Integer and TimeSpan overloads must agree with the float versions, including the zero text for
// negative input.
TEST_F(DurationTextTest, WholeNumbersAndSpansGoThroughTheSameTexts) {
    EXPECT_EQ(Tolvan::IntExtensions::FromSecondsToText(3909), "1:05:09");
    EXPECT_EQ(Tolvan::IntExtensions::RemainSecondsToString(3723, TimeFormat::EnglishFullText()), " 1h 2m 3s");
    EXPECT_EQ(Tolvan::LongExtensions::FromSecondsToText(90061LL, TimeFormat::ChineseFullText()),
              "1天 1小时 1分钟 1秒");
    EXPECT_EQ(Tolvan::IntExtensions::FromSecondsToText(-30), "00");

    // Spans give their components; the milliseconds are dropped.
    const TimeSpan span(TimeSpan(1, 2, 3, 4).Ticks() + 500 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(Tolvan::TimeSpanExtensions::ToText(span), "1D 2:03:04");
    EXPECT_EQ(Tolvan::TimeSpanExtensions::ToText(span, TimeFormat::EnglishFullTextMilli()), "1d 2h 3m 4s");
    EXPECT_EQ(Tolvan::TimeSpanExtensions::ToKoreanText(TimeSpan(0, 1, 2, 3)), " 1시간 2분 3초");
    // The minutes are zero and below the required units, so the 00 after the hour is the seconds.
    EXPECT_EQ(Tolvan::TimeSpanExtensions::ToText(TimeSpan(0, 25, 0, 0)), "1D 1:00") << "25 hours are a day and an hour";

    // A second is 10000000 ticks and the division truncates toward zero: -25000000 ticks give -2,
    // not -3. The last pair is 2 * 86400 + 1 = 172801.
    const std::pair<std::int64_t, std::int64_t> seconds[] = {
        {0, 0}, {9999999, 0}, {10000000, 1}, {-9999999, 0}, {-25000000, -2}, {TimeSpan(2, 0, 0, 1).Ticks(), 172801}};
    for (const auto& [ticks, whole] : seconds)
        EXPECT_EQ(Tolvan::TimeSpanExtensions::TotalSecondsLong(TimeSpan(ticks)), whole) << ticks;
}

TEST_F(DurationTextTest, AbsurdDurationsNeitherOverflowNorCrash) {
    // 3e9 s is 34722 days: a day count times 86400 is beyond 32 bits.
    EXPECT_EQ(FloatExtensions::RemainSecondsToText(3.0e9f, TimeFormat::EnglishFullText()), "34722d 5h 20m");
    const std::string huge = FloatExtensions::RemainSecondsToText(std::numeric_limits<float>::max());
    // The day count stops at the largest 32-bit integer instead of wrapping. What follows the days
    // is not pinned, so the test looks at the start of the text alone.
    EXPECT_EQ(huge.rfind("2147483647D ", 0), 0u) << huge;
    const std::string infinite = FloatExtensions::RemainSecondsToText(std::numeric_limits<float>::infinity());
    // Infinity must still give some text with its sign in it; the rest of the string is left open.
    EXPECT_NE(infinite.find("\u221E"), std::string::npos) << infinite;
}

// The text is added behind what the caller's string already holds, so a label can be built in one
// buffer.
TEST_F(DurationTextTest, AppendingReusesTheCallersString) {
    std::string out = "Time ";
    FloatExtensions::AppendRemainSeconds(3909.0f, TimeFormat::Default(), out);
    EXPECT_EQ(out, "Time 1:05:09");
}

} // namespace
