#pragma once
// How the play screens write times: the running time in minutes and seconds with hundredths, and
// a run's time or the best time in the current language's spelt-out words with that same
// precision. Main thread only.

#include "framework/time/TimeFormat.h"

#include <string>

namespace Zibber {

class RecordText {
public:
    // The running time's format: whole minutes and a colon (hours folded in), then seconds with
    // two decimals and no leading zeros (5.5 s "5.50", 75.25 s "1:15.25"); exactly 0 is empty.
    static const Tolvan::TimeFormat& PlayTimeFormat();
    static std::string PlayTime(float seconds);
    // A run's time as the result and the lobby show it, with the running time's hundredths
    // (English: " 4.03s", " 1m 15.25s", " 12s"); no time shows "0.00".
    static std::string Record(float seconds);
    static std::string Record(float seconds, const Tolvan::TimeFormat& format);
    // The current language's record format with hundredths.
    static const Tolvan::TimeFormat& RecordFormat();
};

} // namespace Zibber
