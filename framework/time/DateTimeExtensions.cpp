#include "framework/time/DateTimeExtensions.h"

namespace Tolvan {

namespace {

// Days from 1970-01-01 to the civil date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The civil date of a day count from 1970-01-01 (civil_from_days).
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

// Day number of 0001-01-01 counted from 1970-01-01.
const std::int64_t kDayOfTickZero = DaysFromCivil(1, 1, 1);

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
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
    fields.millisecond = static_cast<int>(ofDay % DateTime::TicksPerSecond / 10000);
    return fields;
}

std::optional<DateTime> DateTimeExtensions::FromCivil(const CivilTime& f, DateTimeKind kind) {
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
    return ToCivil(timeBefore).day != ToCivil(timeAfter).day;
}

} // namespace Tolvan
