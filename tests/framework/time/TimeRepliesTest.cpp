/*
 * Feeds reply texts to the parsers of three time services and checks the instants they give, then
 * tests the calendar functions beneath them. Parse returns null for text it cannot use, and
 * otherwise an object whose UtcNow gives the time. The parsers differ in what they do with a bad
 * value: one falls back to the device clock, one refuses the whole reply and one clamps to the
 * range of DateTime. The fixture's fake clock makes the fallback an exact value to compare with.
 */
#include "TimeFixture.h"

#include "framework/time/TimeReplies.h"

#include <gtest/gtest.h>

namespace {

using Tolvan::DateTime;
using namespace TimeTest;

class TimeRepliesTest : public TimeFixture {};

TEST_F(TimeRepliesTest, TheStudioReplyGivesItsInstantOrTheDeviceClock) {
    const auto exact = Tolvan::QuenbyTimeServer::Parse(R"({"currentDateTime":"2024-03-01T12:00:00Z"})");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->UtcNow(), At(2024, 3, 1, 12, 0, 0));

    testing::internal::CaptureStderr();
    // All four are valid JSON objects whose time is unusable: a space for the T and no Z, a 30th
    // of February, an offset instead of Z, and no field at all. They count as answers and give the
    // device time.
    for (const char* form : {R"({"currentDateTime":"2024-03-01 12:00:00"})", R"({"currentDateTime":"2024-02-30T12:00:00Z"})",
                             R"({"currentDateTime":"2024-03-01T12:00:00+01:00"})", R"({})"}) {
        const auto other = Tolvan::QuenbyTimeServer::Parse(form);
        ASSERT_NE(other, nullptr) << form; // still an answer
        EXPECT_EQ(other->UtcNow().Ticks(), FakeUtcTicks()) << form;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::size_t first = said.find("not of the form");
    EXPECT_NE(first, std::string::npos) << said;
    // Four unusable replies but one message, so a server that keeps sending a wrong form does not
    // fill the log.
    EXPECT_EQ(said.find("not of the form", first + 1), std::string::npos) << said; // once

    // Null is for text that is no JSON object, or whose field is not a string.
    for (const char* bad : {"", "not json", "[1,2]", "\"text\"", R"({"currentDateTime":20240301})"})
        EXPECT_EQ(Tolvan::QuenbyTimeServer::Parse(bad), nullptr) << bad;
}

TEST_F(TimeRepliesTest, TheWebScriptReplyBuildsItsDateTimeOrGivesNothing) {
    const auto reply = Tolvan::TimeGoogleUserContents::Parse(
        R"({"year":2024,"month":3,"day":1,"hours":12,"minutes":0,"seconds":0,"millis":0})");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->UtcNow(), At(2024, 3, 1, 12, 0, 0));
    const auto millis = Tolvan::TimeGoogleUserContents::Parse(
        R"({"year":2024,"month":2,"day":29,"hours":23,"minutes":59,"seconds":59,"millis":999})");
    ASSERT_NE(millis, nullptr);
    // A millisecond is 10000 ticks, so 999 of them must survive in full.
    EXPECT_EQ(millis->UtcNow().Ticks(), At(2024, 2, 29, 23, 59, 59).Ticks() + 999 * 10000);

    // Nothing is repaired here: a day missing from the calendar (2023 is no leap year), hour 24, a
    // number in quotes, a fraction and a year beyond 32 bits each make the reply null.
    for (const char* bad : {"", "{", "{}", R"({"year":2023,"month":2,"day":29})",
                            R"({"year":2024,"month":3,"day":1,"hours":24})", R"({"year":"2024","month":3,"day":1})",
                            R"({"year":2024,"month":3,"day":1.5})", R"({"year":99999999999,"month":3,"day":1})"})
        EXPECT_EQ(Tolvan::TimeGoogleUserContents::Parse(bad), nullptr) << bad;
}

TEST_F(TimeRepliesTest, TheWorldClockReplyClampsItsFileTime) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // A file time counts 100 ns steps from 1601, the same step as a tick, so conversion is a shift
    // of the origin. Shifting the largest 64-bit value would overflow; it must end at MaxValue,
    // and a negative one at MinValue.
    const Case cases[] = {
        {R"({"currentFileTime":0})", At(1601, 1, 1)},
        {R"({"currentFileTime":133537680000000000})", At(2024, 3, 1, 12, 0, 0)},
        {R"({"currentFileTime":-5})", DateTime::MinValue()},
        {R"({"currentFileTime":9223372036854775807})", DateTime::MaxValue()},
    };
    for (const Case& c : cases) {
        const auto reply = Tolvan::TimeWorldClockApi::Parse(c.text);
        ASSERT_NE(reply, nullptr) << c.text;
        EXPECT_EQ(reply->UtcNow(), c.expected) << c.text;
    }
    EXPECT_EQ(Tolvan::TimeWorldClockApi::Parse(R"({"currentFileTime":"soon"})"), nullptr);
}

// Uses no fixture, since these functions work on their arguments alone and read no clock.
TEST(DateTimeExtensions, CivilFieldsRoundTripAndMidnightAndTheDayPassing) {
    const DateTime leap = At(2024, 2, 29, 13, 14, 15);
    const Tolvan::CivilTime fields = Tolvan::DateTimeExtensions::ToCivil(leap);
    EXPECT_EQ(fields.year, 2024);
    EXPECT_EQ(fields.month, 2);
    EXPECT_EQ(fields.day, 29);
    EXPECT_EQ(fields.hour, 13);
    EXPECT_EQ(fields.minute, 14);
    EXPECT_EQ(fields.second, 15);
    // Ticks count from the first day of year 1, which makes this 0 and gives the next line's
    // well-known count for 1970.
    EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621355968000000000LL);
    EXPECT_EQ(Tolvan::DateTimeExtensions::ToCivil(DateTime::MaxValue()).year, 9999);
    EXPECT_EQ(Tolvan::DateTimeExtensions::Today(leap), At(2024, 2, 29));
    EXPECT_EQ(Tolvan::DateTimeExtensions::Today(leap).Kind(), Tolvan::DateTimeKind::Utc);

    struct Case {
        DateTime before, after;
        bool passed;
    };
    // What matters is the calendar date, not the time between: two minutes across midnight count
    // and almost 24 hours within one day do not. The month-apart row would fail if days of the
    // month were compared alone.
    const Case cases[] = {
        {At(2024, 3, 1, 23, 59), At(2024, 3, 2, 0, 1), true},
        {At(2024, 3, 1, 0, 1), At(2024, 3, 1, 23, 59), false},
        {At(2024, 3, 1, 10, 0), At(2024, 3, 2, 11, 0), true},   // 25 hours
        {At(2024, 3, 2, 0, 1), At(2024, 3, 1, 23, 59), true},   // backwards, other day
        {At(2024, 3, 1, 12, 0), At(2024, 4, 1, 11, 0), true},   // same day of month, a month on
        {At(2024, 3, 1, 12, 0), At(2024, 3, 1, 12, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tolvan::DateTimeExtensions::HasDayPassed(c.before, c.after), c.passed)
            << c.before.Ticks() << " -> " << c.after.Ticks();
}

} // namespace
