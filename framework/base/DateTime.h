#pragma once
// A date-time as the framework stores it: a count of 100-nanosecond ticks since 0001-01-01
// 00:00:00 with a kind (local, universal or unspecified). Equality and order compare the ticks
// only; the kind is a label. Calendar operations live with the time subsystem.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace Tolvan {

// Which clock a date-time was read from. Stored values drop it.
enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    // Ticks of the latest representable instant, 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3155378975999999999LL;
    // Ticks per second.
    static constexpr std::int64_t TicksPerSecond = 10000000LL;

    // The minimum date-time, 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    // `ticks` clamped into [0, MaxTicks], with `kind`.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), m_kind(kind) {}

    // The date-time with exactly these ticks, or nullopt when they lie outside [0, MaxTicks].
    static constexpr std::optional<DateTime> FromTicks(std::int64_t ticks,
                                                       DateTimeKind kind = DateTimeKind::Unspecified) {
        if (ticks < 0 || ticks > MaxTicks)
            return std::nullopt;
        return DateTime(ticks, kind);
    }

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    // 100-nanosecond units since 0001-01-01 00:00:00.
    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    // The same ticks with another kind (no conversion between clocks).
    static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return DateTime(value.m_ticks, kind);
    }

    // By ticks only.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_ticks == b.m_ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
        return a.m_ticks <=> b.m_ticks;
    }

private:
    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

} // namespace Tolvan

// Hashes the ticks, matching equality.
template <> struct std::hash<Tolvan::DateTime> {
    std::size_t operator()(const Tolvan::DateTime& value) const noexcept {
        return std::hash<std::int64_t>()(value.Ticks());
    }
};
