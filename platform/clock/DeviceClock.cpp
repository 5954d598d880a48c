/*
 * Shifts system clock time onto the tick scale and looks up zone offsets, holding no state between
 * calls.
 */
#include "platform/clock/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace Platform {

std::int64_t DeviceClock::UtcNowTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

std::int64_t DeviceClock::LocalOffsetTicks(std::int64_t utcTicks) {
    constexpr std::int64_t ticksPerSecond = 10000000LL;
    // Zone lookup works in whole seconds, so the fraction is dropped: 15,000,000 ticks past the
    // epoch give second 1.
    const std::time_t seconds = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / ticksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * ticksPerSecond;
}

} // namespace Platform
