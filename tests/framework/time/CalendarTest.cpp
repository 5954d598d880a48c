/*
 * Checks the calendar helpers: steps to other days and months, whether a month or week has passed,
 * seconds left, week numbers, weekday order and names, and the JSON form of a time. Most tests run
 * a list of cases through one or two helpers and name the failing case in the message. Weeks start
 * on Monday throughout, and many cases sit on a boundary such as midnight, a leap day or the ends
 * of the DateTime range.
 */
#include "TimeFixture.h"

#include "framework/time/DateTimeExtensions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>

namespace {

using Tolvan::DateTime;
using Tolvan::DayOfWeek;
using Ext = Tolvan::DateTimeExtensions;
using TimeTest::At;

// 2024-03-10 is a Sunday, 2024-09-01 a Sunday, 2024-01-01 a Monday.

TEST(CalendarTest, MidnightsAndMonthEnds) {
    struct Case {
        DateTime actual;
        DateTime expected;
    };
    // The time of day is dropped, so each expected date is a midnight. Going back 366 days from 1
    // March 2024 lands on 1 March 2023 because 29 February lies between. Steps beyond either end
    // of the range stop at that end.
    const Case cases[] = {
        {Ext::Tommorow(At(2024, 2, 28, 15, 0, 0)), At(2024, 2, 29)},
        {Ext::Yesterday(At(2024, 3, 1, 10, 0, 0)), At(2024, 2, 29)},
        {Ext::ChangeDay(At(2024, 12, 31, 23, 0, 0), 1), At(2025, 1, 1)},
        {Ext::ChangeDay(At(2024, 3, 1, 6, 0, 0), -366), At(2023, 3, 1)},
        {Ext::ChangeDay(At(2024, 3, 1), INT_MAX), DateTime::MaxValue()}, // clamped, not overflowed
        {Ext::ChangeDay(At(2024, 3, 1), INT_MIN), DateTime::MinValue()},
        {Ext::Yesterday(DateTime::MinValue()), DateTime::MinValue()},
        {Ext::LastDayOfMonth(At(2024, 2, 10, 13, 0, 0)), At(2024, 2, 29)},
        {Ext::LastDayOfMonth(At(2023, 2, 10)), At(2023, 2, 28)},
        {Ext::LastDayOfMonth(At(2024, 4, 30, 23, 59, 59)), At(2024, 4, 30)},
        {Ext::FirstDayOfNextMonth(At(2024, 12, 5, 8, 0, 0)), At(2025, 1, 1)},
        {Ext::FirstDayOfNextMonth(At(2024, 1, 31)), At(2024, 2, 1)},
        {Ext::FirstDayOfNextMonth(At(9999, 12, 5)), DateTime::MaxValue()},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual.Ticks(), cases[i].expected.Ticks()) << "case " << i;
    // Ticks do not carry the kind, so it is checked separately.
    EXPECT_EQ(Ext::Tommorow(At(2024, 2, 28)).Kind(), Tolvan::DateTimeKind::Utc);
}

TEST(CalendarTest, MonthsAndWeeksPassed) {
    struct Case {
        DateTime before, after;
        bool month, week;
    };
    // A week has passed once the second time is later than the first Monday 00:00 after the first
    // time: from Sunday 10 March, Monday 00:00:00 is not enough but 00:00:01 is. A month has
    // passed only when the later date is in a later month, counting the year: May 2024 to June
    // 2023 does not qualify.
    const Case cases[] = {
        {At(2023, 12, 31, 23, 0, 0), At(2024, 1, 1, 1, 0, 0), true, true}, // Sunday to Monday 01:00
        {At(2024, 1, 31), At(2024, 1, 1), false, false},
        {At(2024, 1, 1), At(2024, 2, 1), true, true},
        {At(2024, 5, 1), At(2023, 6, 1), false, false},
        {At(2024, 3, 10, 10, 0, 0), At(2024, 3, 11, 0, 0, 1), false, true},
        {At(2024, 3, 10, 10, 0, 0), At(2024, 3, 10, 23, 0, 0), false, false},
        {At(2024, 3, 10, 10, 0, 0), At(2024, 3, 11, 0, 0, 0), false, false}, // at Monday 00:00, not after
        {At(2024, 3, 11, 9, 0, 0), At(2024, 3, 17, 23, 0, 0), false, false}, // Monday to its Sunday
        {At(2024, 3, 11, 9, 0, 0), At(2024, 3, 18, 0, 0, 1), false, true},
        {At(2024, 3, 10, 10, 0, 0), At(2024, 3, 17, 10, 0, 0), false, true},
        {At(2024, 3, 10, 10, 0, 0), At(2024, 2, 10, 10, 0, 0), false, false}, // backwards, same day number
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Ext::HasMonthPassed(cases[i].before, cases[i].after), cases[i].month) << "case " << i;
        EXPECT_EQ(Ext::HasWeekPassed(cases[i].before, cases[i].after), cases[i].week) << "case " << i;
    }
    // Kinds are labels: a local and a universal time of the same ticks compare as equal.
    const DateTime local = DateTime::SpecifyKind(At(2024, 3, 10, 10, 0, 0), Tolvan::DateTimeKind::Local);
    EXPECT_FALSE(Ext::HasWeekPassed(local, At(2024, 3, 10, 10, 0, 0)));
}

TEST(CalendarTest, SecondsRemaining) {
    EXPECT_FLOAT_EQ(Ext::RemainSeconds(At(2024, 3, 10, 12, 0, 0), At(2024, 3, 10, 12, 0, 30)), 30.0f);
    // The result is signed: an end before the start gives negative seconds.
    EXPECT_FLOAT_EQ(Ext::RemainSeconds(At(2024, 3, 10, 12, 0, 30), At(2024, 3, 10, 12, 0, 0)), -30.0f);
    // A second has 10,000,000 ticks, so 5,000,000 make half of one.
    EXPECT_FLOAT_EQ(Ext::RemainSeconds(At(2024, 3, 10), DateTime(At(2024, 3, 10).Ticks() + 5000000)), 0.5f);
    EXPECT_FLOAT_EQ(Ext::RemainSecondsUntilTomorrow(At(2024, 3, 10, 23, 59, 30)), 30.0f);
    // At midnight the whole day is still ahead, so the answer is 86400 and not 0. Monday 00:00
    // gives a full seven days in the same way.
    EXPECT_FLOAT_EQ(Ext::RemainSecondsUntilTomorrow(At(2024, 3, 10)), 86400.0f);
    EXPECT_FLOAT_EQ(Ext::RemainSecondsUntilNextWeek(At(2024, 3, 10, 23, 0, 0)), 3600.0f); // Sunday
    EXPECT_FLOAT_EQ(Ext::RemainSecondsUntilNextWeek(At(2024, 3, 11)), 7 * 86400.0f);       // Monday
    // Wednesday noon to Monday is half a day plus Thursday to Sunday, 4.5 days.
    EXPECT_FLOAT_EQ(Ext::RemainSecondsUntilNextWeek(At(2024, 3, 13, 12, 0, 0)), 4.5f * 86400.0f);
}

TEST(CalendarTest, WeekNumbersStartOnTheFirstMonday) {
    // The first Monday of September 2024 is the 2nd, so the 9th opens week 2 and the 30th week 5.
    // The 1st counts with August, whose Mondays start on the 5th, which makes the 26th the start
    // of week 4.
    const std::pair<DateTime, int> cases[] = {
        {At(2024, 9, 2), 1},  {At(2024, 9, 8, 23, 0, 0), 1}, {At(2024, 9, 9), 2},
        {At(2024, 9, 30), 5}, {At(2024, 9, 1), 4}, // Sunday before the first Monday: August's 4th week
        {At(2024, 1, 1), 1},  {DateTime::MinValue(), 1},
    };
    for (const auto& [date, week] : cases)
        EXPECT_EQ(Ext::WeekNumberOfMonth(date), week) << Ext::ToCivil(date).day;
}

TEST(CalendarTest, WeekDaysCountMondayFirst) {
    EXPECT_EQ(Ext::GetDayOfWeek(At(2024, 3, 10, 23, 59, 59)), DayOfWeek::Sunday);
    EXPECT_EQ(Ext::GetDayOfWeek(At(2024, 1, 1)), DayOfWeek::Monday);
    EXPECT_EQ(Ext::GetDayOfWeek(DateTime::MinValue()), DayOfWeek::Monday);
    struct Case {
        int day;
        int index, number;
        const char* korean;
    };
    // The enum counts from Sunday as 0, while the index runs from Monday 0 to Sunday 6 and the
    // number is one higher. Values outside the week, here 7 and -1, give -1, 0 and an empty name.
    const Case cases[] = {{0, 6, 7, "일"}, {1, 0, 1, "월"}, {2, 1, 2, "화"}, {3, 2, 3, "수"}, {4, 3, 4, "목"},
                          {5, 4, 5, "금"}, {6, 5, 6, "토"}, {7, -1, 0, ""},  {-1, -1, 0, ""}};
    for (const Case& c : cases) {
        const auto day = static_cast<DayOfWeek>(c.day);
        EXPECT_EQ(Ext::ToIndex(day), c.index) << c.day;
        EXPECT_EQ(Ext::DateNumber(day), c.number) << c.day;
        EXPECT_EQ(Ext::ToStringKorean(day), c.korean) << c.day;
    }
    // The order is that of a week starting on Monday, so Sunday is the greatest day although its
    // enum value is the lowest.
    EXPECT_TRUE(Ext::IsGreater(DayOfWeek::Sunday, DayOfWeek::Saturday));
    EXPECT_FALSE(Ext::IsGreater(DayOfWeek::Monday, DayOfWeek::Sunday));
    EXPECT_FALSE(Ext::IsGreater(DayOfWeek::Friday, DayOfWeek::Friday));
}

TEST(CalendarTest, JsonDataClampsItsTicks) {
    using JsonData = Ext::JsonData;
    // One tick outside the range is enough to be clamped: MaxTicks + 1 comes back as MaxValue.
    const std::pair<std::int64_t, DateTime> cases[] = {
        {-5, DateTime::MinValue()},
        {DateTime::MaxTicks + 1, DateTime::MaxValue()},
        {At(2024, 3, 10).Ticks(), At(2024, 3, 10)},
    };
    for (const auto& [ticks, expected] : cases)
        EXPECT_EQ(static_cast<DateTime>(JsonData(ticks)).Ticks(), expected.Ticks()) << ticks;
    EXPECT_EQ(JsonData(At(2024, 3, 10)).value, At(2024, 3, 10).Ticks());
    EXPECT_EQ(JsonData::MinValue, 0);
    EXPECT_EQ(JsonData::MaxValue, DateTime::MaxTicks);

    // The JSON form is an object with the ticks as its single field, "value".
    const nlohmann::json tree = JsonData(At(2024, 3, 10));
    EXPECT_EQ(tree, nlohmann::json::parse(R"({"value":)" + std::to_string(At(2024, 3, 10).Ticks()) + "}"));
    EXPECT_EQ(tree.get<JsonData>().value, At(2024, 3, 10).Ticks());
    // These are all well-formed JSON of the wrong shape: text, a fraction, no field, or no object
    // at all. Reading them gives the minimum value and does not throw.
    for (const char* bad : {R"({"value":"soon"})", R"({"value":1.5})", R"({})", "[1]", "7"})
        EXPECT_EQ(nlohmann::json::parse(bad).get<JsonData>().value, JsonData::MinValue) << bad;
}

} // namespace
