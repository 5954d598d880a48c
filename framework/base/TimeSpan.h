#pragma once
// A signed duration in 100-nanosecond ticks, the unit of DateTime. Its components (Days, Hours,
// ...) are whole parts truncated toward zero, so a negative span has negative components.

#include "framework/base/DateTime.h"

#include <compare>
#include <cstdint>

namespace Tolvan {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10000LL;
    static constexpr std::int64_t TicksPerSecond = DateTime::TicksPerSecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}
    // Days, hours, minutes and seconds added up (each may be negative or beyond its range).
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_ticks / TicksPerMillisecond % 1000); }
    // The whole span in seconds, with its fraction.
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerSecond); }

    friend constexpr bool operator==(const TimeSpan&, const TimeSpan&) = default;
    friend constexpr std::strong_ordering operator<=>(const TimeSpan&, const TimeSpan&) = default;

private:
    std::int64_t m_ticks = 0;
};

// The span from `b` to `a`, by ticks (kinds are labels and do not count).
constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.Ticks() - b.Ticks()); }

} // namespace Tolvan
