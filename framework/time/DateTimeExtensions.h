#pragma once
// Calendar operations on the framework's DateTime (proleptic Gregorian calendar, the kind
// ignored): the civil fields of a date-time and back, today's midnight, and whether a day has
// passed between two times, as daily resets ask.

#include "framework/base/DateTime.h"

#include <cstdint>
#include <optional>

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

class DateTimeExtensions {
public:
    static constexpr std::int64_t TicksPerDay = 86400LL * DateTime::TicksPerSecond;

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
};

} // namespace Tolvan
