/*
 * Splits a number of seconds into days, hours, minutes and a remainder, and hands the parts to a
 * TimeFormat to write. The integer entry points convert to float and share that path, while time
 * spans supply their own components.
 */
#include "framework/time/DurationText.h"

#include <climits>

namespace Tolvan {

namespace {

// How many whole `size`s a value strictly above `size` holds, taken off the value. Saturates at
// the int range, as a count beyond it (an infinite or absurd duration) has no meaning to write.
int TakeWhole(float& value, float size) {
    // Written as a negation so that NaN, like a negative value, also returns 0 and stays
    // unchanged.
    if (!(value > size))
        return 0;
    const float count = value / size;
    // INT_MAX rounds up to 2^31 as a float, so this stops each count whose cast to int would be
    // undefined.
    const int whole = count >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    value -= static_cast<float>(whole) * size;
    return whole;
}

} // namespace

void FloatExtensions::AppendRemainSeconds(float value, const TimeFormat& format, std::string& out) {
    // Largest unit first, as each call leaves its remainder in `value`: 90061 gives 1 day, 1 hour,
    // 1 minute and 1 second. Exactly 86400 is not above a day and becomes 24 hours.
    const int days = TakeWhole(value, 86400.0f);
    const int hours = TakeWhole(value, 3600.0f);
    const int minutes = TakeWhole(value, 60.0f);
    format.AppendText(days, hours, minutes, value, out);
}

std::string FloatExtensions::RemainSecondsToText(float value, const TimeFormat& format) {
    std::string text;
    AppendRemainSeconds(value, format, text);
    return text;
}

std::string FloatExtensions::ToText(int iDays, int iHours, int iMinutes, float fSeconds, const TimeFormat& format) {
    std::string text;
    format.AppendText(iDays, iHours, iMinutes, fSeconds, text);
    return text;
}

std::string IntExtensions::FromSecondsToText(int value, const TimeFormat& format) {
    return FloatExtensions::RemainSecondsToText(static_cast<float>(value), format);
}

std::string IntExtensions::RemainSecondsToString(int value, const TimeFormat& format) {
    return FloatExtensions::RemainSecondsToText(static_cast<float>(value), format);
}

std::string LongExtensions::FromSecondsToText(std::int64_t value, const TimeFormat& format) {
    return FloatExtensions::RemainSecondsToText(static_cast<float>(value), format);
}

std::string TimeSpanExtensions::ToText(TimeSpan time, const TimeFormat& format) {
    // Bypasses TakeWhole, so its strictly-above rule does not apply to spans.
    return FloatExtensions::ToText(time.Days(), time.Hours(), time.Minutes(), static_cast<float>(time.Seconds()),
                                   format);
}

std::string TimeSpanExtensions::ToKoreanText(TimeSpan time) { return ToText(time, TimeFormat::KoreanFullText()); }

std::int64_t TimeSpanExtensions::TotalSecondsLong(TimeSpan time) { return time.Ticks() / TimeSpan::TicksPerSecond; }

} // namespace Tolvan
