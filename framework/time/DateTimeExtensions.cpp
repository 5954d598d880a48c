/*
 * Converts tick counts to calendar fields and back, and builds day, week and month questions on
 * them. Both directions pass through a day number counted from 1970-01-01, shifted by
 * kDayOfTickZero because ticks start at 0001-01-01. Moves by whole days go through AddDays, which
 * bounds the count before multiplying. The kind takes no part in the arithmetic and is only
 * stamped on results, so two times being compared must come from the same clock.
 */
#include "framework/time/DateTimeExtensions.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Tolvan {

namespace {

// Days from 1970-01-01 to the civil date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from 1 March here, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Numbers March 0 to February 11 and counts days since 1 March: 1 March gives 0, 29 February
    // gives 337 + 28 = 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so the
    // latter yields 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The civil date of a day count from 1970-01-01 (civil_from_days).
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1
    // = 145999 gives year 399; without the last term it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Needs the month set above: January and February close a year that began the previous March,
    // hence the added 1.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

// Day number of 0001-01-01 counted from 1970-01-01.
const std::int64_t kDayOfTickZero = DaysFromCivil(1, 1, 1);

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// `time` moved by whole days; clamped into the representable range, so a count of days however
// large cannot overflow the ticks.
DateTime AddDays(DateTime time, std::int64_t days, DateTimeKind kind) {
    // One day more than the whole range, so a move from either end can still pass the other and be
    // clamped by DateTime.
    constexpr std::int64_t kMaxDays = DateTime::MaxTicks / DateTimeExtensions::TicksPerDay + 1;
    days = std::clamp(days, -kMaxDays, kMaxDays);
    return DateTime(time.Ticks() + days * DateTimeExtensions::TicksPerDay, kind);
}

// 00:00 of the first Monday after `time`'s date (seven days on when that date is a Monday).
DateTime NextMonday(DateTime time) {
    // A Wednesday has index 2 and moves 5 days, a Sunday 1, a Monday 7.
    const int index = DateTimeExtensions::ToIndex(DateTimeExtensions::GetDayOfWeek(time));
    return AddDays(DateTimeExtensions::Today(time), 7 - index, DateTimeKind::Utc);
}

} // namespace

CivilTime DateTimeExtensions::ToCivil(DateTime time) {
    const std::int64_t ticks = time.Ticks();
    CivilTime fields;
    CivilFromDays(ticks / TicksPerDay + kDayOfTickZero, fields.year, fields.month, fields.day);
    const std::int64_t ofDay = ticks % TicksPerDay;
    const std::int64_t seconds = ofDay / DateTime::TicksPerSecond;
    fields.hour = static_cast<int>(seconds / 3600);
    fields.minute = static_cast<int>(seconds / 60 % 60);
    fields.second = static_cast<int>(seconds % 60);
    // A millisecond is 10000 ticks; finer ticks are dropped, so ToCivil followed by FromCivil does
    // not restore them.
    fields.millisecond = static_cast<int>(ofDay % DateTime::TicksPerSecond / 10000);
    return fields;
}

std::optional<DateTime> DateTimeExtensions::FromCivil(const CivilTime& f, DateTimeKind kind) {
    // The month is tested before DaysInMonth is called, which keeps its table index in range.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DaysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59 || f.millisecond < 0 || f.millisecond > 999)
        return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) - kDayOfTickZero;
    const std::int64_t seconds = days * 86400 + f.hour * 3600LL + f.minute * 60LL + f.second;
    return DateTime(seconds * DateTime::TicksPerSecond + f.millisecond * 10000LL, kind);
}

DateTime DateTimeExtensions::Today(DateTime time) {
    return DateTime(time.Ticks() - time.Ticks() % TicksPerDay, DateTimeKind::Utc);
}

bool DateTimeExtensions::HasDayPassed(DateTime timeBefore, DateTime timeAfter) {
    if (timeAfter.Ticks() - timeBefore.Ticks() >= TicksPerDay)
        return true;
    // Catches a midnight crossed in under a day, such as 23:00 to 01:00. Adjacent dates never
    // share a day number, so comparing the day alone is enough for a short forward gap.
    return ToCivil(timeBefore).day != ToCivil(timeAfter).day;
}

DateTime DateTimeExtensions::Tommorow(DateTime time) { return ChangeDay(time, 1); }

DateTime DateTimeExtensions::Yesterday(DateTime time) { return ChangeDay(time, -1); }

DateTime DateTimeExtensions::ChangeDay(DateTime time, int iDay) { return AddDays(Today(time), iDay, DateTimeKind::Utc); }

DateTime DateTimeExtensions::LastDayOfMonth(DateTime time) {
    CivilTime fields = ToCivil(time);
    fields.day = DaysInMonth(fields.year, fields.month);
    fields.hour = fields.minute = fields.second = fields.millisecond = 0;
    // Fields from ToCivil with a day from DaysInMonth pass the range checks, so the fallback only
    // unwraps the optional.
    return FromCivil(fields, DateTimeKind::Unspecified).value_or(DateTime::MinValue());
}

DateTime DateTimeExtensions::FirstDayOfNextMonth(DateTime time) {
    return AddDays(LastDayOfMonth(time), 1, DateTimeKind::Unspecified);
}

bool DateTimeExtensions::HasWeekPassed(DateTime timeBefore, DateTime timeAfter) {
    if (timeAfter.Ticks() - timeBefore.Ticks() < TicksPerDay && ToCivil(timeBefore).day == ToCivil(timeAfter).day)
        return false;
    // The comparison is strict: exactly 00:00 on that Monday still answers false, one tick later
    // true.
    return timeAfter > NextMonday(timeBefore);
}

// Compares calendar fields, not elapsed time: 31 January 23:59 to 1 February 00:00 counts, 1 to 31
// January does not.
bool DateTimeExtensions::HasMonthPassed(DateTime timeBefore, DateTime timeAfter) {
    const CivilTime before = ToCivil(timeBefore);
    const CivilTime after = ToCivil(timeAfter);
    return after.year > before.year || (after.year == before.year && after.month > before.month);
}

float DateTimeExtensions::RemainSeconds(DateTime timeNow, DateTime timeDest) {
    // Subtracts in whole ticks and divides as double, so precision is lost only in the final
    // narrowing to float.
    return static_cast<float>(static_cast<double>(timeDest.Ticks() - timeNow.Ticks()) /
                              static_cast<double>(DateTime::TicksPerSecond));
}

float DateTimeExtensions::RemainSecondsUntilTomorrow(DateTime timeNow) {
    return RemainSeconds(timeNow, Tommorow(timeNow));
}

float DateTimeExtensions::RemainSecondsUntilNextWeek(DateTime timeNow) {
    // At 00:00 on a Monday this is the full 604800 seconds, not 0, because NextMonday skips the
    // current day.
    return RemainSeconds(timeNow, NextMonday(timeNow));
}

int DateTimeExtensions::WeekNumberOfMonth(DateTime date) {
    // The Monday that starts `date`'s week is the n-th Monday of its own month, which may be the
    // previous one; n is the week number. 0001-01-01 is a Monday, so that Monday always exists.
    const DateTime monday = AddDays(date, -ToIndex(GetDayOfWeek(date)), DateTimeKind::Unspecified);
    // Days 1 to 7 give 1, 8 to 14 give 2. A Wednesday the 1st after a 30-day month has its Monday
    // on the 29th, giving 5.
    return (ToCivil(monday).day - 1) / 7 + 1;
}

DayOfWeek DateTimeExtensions::GetDayOfWeek(DateTime time) {
    // Day 0 of the tick count, 0001-01-01, was a Monday.
    return static_cast<DayOfWeek>((time.Ticks() / TicksPerDay + 1) % 7);
}

int DateTimeExtensions::ToIndex(DayOfWeek day) {
    const int value = static_cast<int>(day);
    if (value < 0 || value > 6)
        return -1;
    // Rotates Sunday-first to Monday-first: Sunday 0 becomes 6, Monday 1 becomes 0.
    return (value + 6) % 7;
}

int DateTimeExtensions::DateNumber(DayOfWeek day) { return ToIndex(day) + 1; }

// An invalid day has number 0 and so ranks before Monday.
bool DateTimeExtensions::IsGreater(DayOfWeek source, DayOfWeek other) { return DateNumber(source) > DateNumber(other); }

std::string DateTimeExtensions::ToStringKorean(DayOfWeek day) {
    // Ordered by the enum's own values, Sunday first, not by ToIndex.
    static constexpr const char* kNames[7] = {"일", "월", "화", "수", "목", "금", "토"};
    const int value = static_cast<int>(day);
    return value < 0 || value > 6 ? std::string() : std::string(kNames[value]);
}

void to_json(nlohmann::json& tree, const DateTimeExtensions::JsonData& data) {
    tree = nlohmann::json{{"value", data.value}};
}

void from_json(const nlohmann::json& tree, DateTimeExtensions::JsonData& data) {
    // Reset first, so a record that cannot be read leaves no earlier value behind.
    data.value = DateTimeExtensions::JsonData::MinValue;
    if (!tree.is_object())
        return;
    const auto field = tree.find("value");
    if (field != tree.end() && field->is_number_integer())
        data.value = field->get<std::int64_t>();
}

} // namespace Tolvan
