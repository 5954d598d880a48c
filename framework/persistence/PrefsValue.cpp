/*
 * Orders and prints the values held by the typed settings. CompareTo, and through it Equals and
 * operator==, ends in a PrefsCompare overload, and ToString in a PrefsText one, picked by the
 * stored type. Nothing here keeps state or touches the store: callers pass values already read.
 */
#include "framework/persistence/PrefsValue.h"

#include <cstdio>
#include <cstdlib>

namespace Tolvan::detail {

namespace {
template <class N> int Order(N a, N b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int PrefsCompare(bool a, bool b) {
    return Order(a, b);
}
int PrefsCompare(std::int32_t a, std::int32_t b) {
    return Order(a, b);
}
int PrefsCompare(std::int64_t a, std::int64_t b) {
    return Order(a, b);
}
int PrefsCompare(const DateTime& a, const DateTime& b) {
    return Order(a.Ticks(), b.Ticks());
}

int PrefsCompare(float a, float b) {
    // Both < tests are false for NaN, so Order alone would call it equal to every number.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    return Order(a, b);
}

int PrefsCompare(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // Absent sorts before the empty text and differs from it, though PrefsText prints both as "".
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    // compare() promises only a sign, so it is reduced to -1, 0 or 1.
    const int result = a->compare(*b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string PrefsText(bool value) {
    return value ? "True" : "False";
}
std::string PrefsText(std::int32_t value) {
    return std::to_string(value);
}
std::string PrefsText(std::int64_t value) {
    return std::to_string(value);
}
std::string PrefsText(const std::optional<std::string>& value) {
    return value.value_or(std::string());
}

std::string PrefsText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The fewest significant digits that read back as the same float (at most 9 are needed).
    char text[32];
    // 0.1f stops at one digit; 16777216 needs eight, since seven give 16777220.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

std::string PrefsText(const DateTime& value) {
    // Days since 0001-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days, shifted
    // to the epoch 0000-03-01).
    constexpr std::int64_t ticksPerDay = 864000000000LL;
    const std::int64_t ticks = value.Ticks();
    const std::int64_t z = ticks / ticksPerDay + 306; // 0000-03-01 to 0001-01-01 is 306 days
    // An era is 400 years, 146097 days; division rounds down only while z is not negative.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, putting the leap day last. Tick 0 gives doy 306, mp 10, day 1,
    // month 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year begun before, so tick 0 gives year 1.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const std::int64_t inDay = ticks % ticksPerDay;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(inDay / (3600 * DateTime::TicksPerSecond)),
                  static_cast<long long>(inDay / (60 * DateTime::TicksPerSecond) % 60),
                  static_cast<long long>(inDay / DateTime::TicksPerSecond % 60),
                  static_cast<long long>(inDay % DateTime::TicksPerSecond));
    return text;
}

} // namespace Tolvan::detail
