#pragma once
// The device's wall clock, in the framework's tick form (100 ns since 0001-01-01 00:00:00), and
// the device's time-zone offset. The operating system's time-zone calls stay behind this header.

#include <cstdint>

namespace Platform {

class DeviceClock {
public:
    // Ticks at the Unix epoch, 1970-01-01 00:00:00 UTC.
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;

    // Universal time now, in ticks.
    static std::int64_t UtcNowTicks();
    // Local time minus universal time at the instant `utcTicks`, in ticks (daylight saving
    // included); 0 when the zone cannot be read.
    static std::int64_t LocalOffsetTicks(std::int64_t utcTicks);
};

} // namespace Platform
