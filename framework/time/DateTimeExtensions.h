#pragma once
// Calendar operations on the framework's DateTime (proleptic Gregorian calendar, the kind
// ignored): the civil fields of a date-time and back, midnights and month ends, whether a day,
// week or month has passed between two times and the seconds left until the next one, as daily
// and weekly resets ask; week days; and the form a date-time takes in JSON records. Results that
// would leave the representable range are clamped to the minimum or maximum date-time.

#include "framework/base/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Tolvan {

// A date-time split into calendar fields.
struct CivilTime {
    int year = 1;   // 1 ... 9999
    int month = 1;  // 1 ... 12
    int day = 1;    // 1 ... days of the month
    int hour = 0;   // 0 ... 23
    int minute = 0; // 0 ... 59
    int second = 0; // 0 ... 59
    int millisecond = 0;
};

// Days of the week, Sunday first, as the system calendar numbers them.
enum class DayOfWeek : std::int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTimeExtensions {
public:
    static constexpr std::int64_t TicksPerDay = 86400LL * DateTime::TicksPerSecond;

    // A date-time as JSON records keep it: {"value": ticks}. A missing or non-integer field reads
    // as MinValue.
    struct JsonData {
        static constexpr std::int64_t MinValue = 0;
        static constexpr std::int64_t MaxValue = DateTime::MaxTicks;
        std::int64_t value = MinValue;

        constexpr JsonData() = default;
        constexpr explicit JsonData(std::int64_t ticks) : value(ticks) {}
        // The date-time's tick count.
        constexpr JsonData(DateTime time) : value(time.Ticks()) {}
        // Below MinValue the minimum date-time, above MaxValue the maximum, otherwise these ticks.
        constexpr operator DateTime() const { return DateTime(value); }

        friend void to_json(nlohmann::json& tree, const JsonData& data);
        friend void from_json(const nlohmann::json& tree, JsonData& data);
    };

    // The calendar fields of `time`.
    static CivilTime ToCivil(DateTime time);
    // The date-time of these fields with `kind`; nullopt when a field lies outside its range
    // (a 31st of a 30-day month, hour 24, year 0, ...).
    static std::optional<DateTime> FromCivil(const CivilTime& fields, DateTimeKind kind = DateTimeKind::Utc);
    // 00:00:00 of `time`'s calendar date, marked as UTC.
    static DateTime Today(DateTime time);
    // True when `timeAfter` - `timeBefore` is at least one day; otherwise true exactly when the two
    // day-of-month numbers differ (so also for a negative difference).
    static bool HasDayPassed(DateTime timeBefore, DateTime timeAfter);

    // Today(time) plus one day, minus one day, plus iDay days.
    static DateTime Tommorow(DateTime time);
    static DateTime Yesterday(DateTime time);
    static DateTime ChangeDay(DateTime time, int iDay);
    // 00:00:00 of the last day of `time`'s month; one day after it.
    static DateTime LastDayOfMonth(DateTime time);
    static DateTime FirstDayOfNextMonth(DateTime time);
    // False when the two times are under a day apart on the same day of the month; otherwise
    // whether `timeAfter` lies after 00:00 of the first Monday after `timeBefore`'s date.
    static bool HasWeekPassed(DateTime timeBefore, DateTime timeAfter);
    // `timeAfter` lies in a later calendar month.
    static bool HasMonthPassed(DateTime timeBefore, DateTime timeAfter);
    // Seconds from `timeNow` to `timeDest`, negative when past.
    static float RemainSeconds(DateTime timeNow, DateTime timeDest);
    // Seconds until tomorrow's 00:00; until 00:00 of the first Monday after today.
    static float RemainSecondsUntilTomorrow(DateTime timeNow);
    static float RemainSecondsUntilNextWeek(DateTime timeNow);
    // The week of `date` within its month, weeks starting on Monday: 1 for the week of the
    // month's first Monday; the days before it count in the previous month's weeks.
    static int WeekNumberOfMonth(DateTime date);

    // The day of the week of `time`'s date.
    static DayOfWeek GetDayOfWeek(DateTime time);
    // Monday 0 ... Saturday 5, Sunday 6; -1 for a value outside the week.
    static int ToIndex(DayOfWeek day);
    // Monday 1 ... Saturday 6, Sunday 7; 0 for a value outside the week.
    static int DateNumber(DayOfWeek day);
    // `source` comes later in a Monday-first week than `other`.
    static bool IsGreater(DayOfWeek source, DayOfWeek other);
    // The Korean one-letter name ("일" for Sunday); empty text outside the week.
    static std::string ToStringKorean(DayOfWeek day);
};

} // namespace Tolvan
