#pragma once
// Text identifiers of the day names, Sunday (0) to Saturday (6), for the localiser's table.

#include <array>
#include <string>

namespace Tolvan::Constants {

struct Text {
    static constexpr std::array<const char*, 7> DAY_SHORT = {"TXT_SUN", "TXT_MON", "TXT_TUE", "TXT_WED",
                                                             "TXT_THU", "TXT_FRI", "TXT_SAT"};
    static constexpr std::array<const char*, 7> DAY = {"TXT_SUNDAY",    "TXT_MONDAY",   "TXT_TUESDAY",
                                                       "TXT_WEDNESDAY", "TXT_THURSDAY", "TXT_FRIDAY",
                                                       "TXT_SATURDAY"};

    // The identifier of the day; "" outside 0..6.
    static std::string GetDayShort(int argDay) { return Pick(DAY_SHORT, argDay); }
    static std::string GetDay(int argDay) { return Pick(DAY, argDay); }

private:
    static std::string Pick(const std::array<const char*, 7>& names, int day) {
        return day >= 0 && day < 7 ? names[static_cast<std::size_t>(day)] : "";
    }
};

} // namespace Tolvan::Constants
