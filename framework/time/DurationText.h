#pragma once
// Durations as text by a TimeFormat: a number of seconds, unit counts or a time span. Each text
// comes in two forms: one that answers a new string, and an Append form that writes into a
// string the caller keeps, which allocates nothing once that string has room.

#include "framework/base/TimeSpan.h"
#include "framework/time/TimeFormat.h"

#include <cstdint>
#include <string>

namespace Tolvan {

namespace FloatExtensions {
// Seconds split into days, hours and minutes (each only when `value` is strictly above its
// size, so exactly 60 seconds stay seconds), then written by ToText.
std::string RemainSecondsToText(float value, const TimeFormat& format = TimeFormat::Default());
void AppendRemainSeconds(float value, const TimeFormat& format, std::string& out);
// The unit counts written by `format`.
std::string ToText(int iDays, int iHours, int iMinutes, float fSeconds, const TimeFormat& format = TimeFormat::Default());
} // namespace FloatExtensions

namespace IntExtensions {
// `value` seconds as RemainSecondsToText writes them.
std::string FromSecondsToText(int value, const TimeFormat& format = TimeFormat::Default());
std::string RemainSecondsToString(int value, const TimeFormat& format = TimeFormat::Default());
} // namespace IntExtensions

namespace LongExtensions {
// `value` seconds (as a float, so beyond 2^24 seconds whole seconds round) as RemainSecondsToText
// writes them.
std::string FromSecondsToText(std::int64_t value, const TimeFormat& format = TimeFormat::Default());
} // namespace LongExtensions

namespace TimeSpanExtensions {
// The span's day, hour, minute and whole-second components written by ToText.
std::string ToText(TimeSpan time, const TimeFormat& format = TimeFormat::Default());
// ToText with KoreanFullText.
std::string ToKoreanText(TimeSpan time);
// The span in whole seconds, truncated toward zero.
std::int64_t TotalSecondsLong(TimeSpan time);
} // namespace TimeSpanExtensions

} // namespace Tolvan
