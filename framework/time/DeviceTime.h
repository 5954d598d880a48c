#pragma once
// The device's clocks as the time manager reads them: universal and local time now. Tests swap
// the source for a clock they move by hand.

#include "framework/base/DateTime.h"

#include <cstdint>

namespace Tolvan {

class DeviceTime {
public:
    // Universal time now, marked UTC.
    static DateTime UtcNow();
    // Local time now (the device's zone), marked local.
    static DateTime LocalNow();

    // Replaces the device clock: `utcTicks` answers universal ticks now, `localOffsetTicks` the
    // zone offset in ticks. nullptr for either restores the device's own.
    static void SetSource(std::int64_t (*utcTicks)(), std::int64_t (*localOffsetTicks)(std::int64_t));
};

} // namespace Tolvan
