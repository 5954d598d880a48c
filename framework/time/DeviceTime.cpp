/*
 * Reads the time through two function pointers kept in one static Source, which starts on the
 * platform clock and which SetSource can swap.
 */
#include "framework/time/DeviceTime.h"

#include "platform/clock/DeviceClock.h"

namespace Tolvan {

namespace {

struct Source {
    std::int64_t (*utcTicks)() = &Platform::DeviceClock::UtcNowTicks;
    std::int64_t (*localOffsetTicks)(std::int64_t) = &Platform::DeviceClock::LocalOffsetTicks;
};

Source& CurrentSource() {
    static Source source;
    return source;
}

} // namespace

DateTime DeviceTime::UtcNow() { return DateTime(CurrentSource().utcTicks(), DateTimeKind::Utc); }

DateTime DeviceTime::LocalNow() {
    // Read once and used for both the sum and the offset, so the offset belongs to the same
    // instant.
    const std::int64_t utc = CurrentSource().utcTicks();
    return DateTime(utc + CurrentSource().localOffsetTicks(utc), DateTimeKind::Local);
}

void DeviceTime::SetSource(std::int64_t (*utcTicks)(), std::int64_t (*localOffsetTicks)(std::int64_t)) {
    Source& source = CurrentSource();
    // Each pointer falls back on its own, so a null argument also discards an earlier replacement.
    source.utcTicks = utcTicks != nullptr ? utcTicks : &Platform::DeviceClock::UtcNowTicks;
    source.localOffsetTicks = localOffsetTicks != nullptr ? localOffsetTicks : &Platform::DeviceClock::LocalOffsetTicks;
}

} // namespace Tolvan
