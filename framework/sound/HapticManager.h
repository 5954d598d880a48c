#pragma once
// The user's vibration switch and the feedback calls games make. The switch is an integer in the
// preference store (1 on, 0 off, absent on). This system has no vibration back-end: the feedback
// calls only write development-log lines and the vibrate calls do nothing. Main thread only.

#include "framework/events/EventEx.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tolvan {

// Strength of an impact feedback.
enum class ImpactFeedback : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };
// Kind of a notification feedback.
enum class NotificationFeedback : std::int32_t { Success = 0, Warning = 1, Error = 2 };

// The enumeration names ("Light", "Success", ...); "" outside the range.
const char* ToString(ImpactFeedback eFeedback);
const char* ToString(NotificationFeedback eFeedback);

class HapticManager {
public:
    HapticManager() = delete;

    // Preference key of the vibration switch.
    static constexpr std::string_view PREFS_KEY_VIBRATION = "PREFS_KEY_VIBRATION";

    // Raised with the new state when the switch changes. Process lifetime.
    static EventEx::Type<bool>& onVibration();

    // The stored switch: the integer under PREFS_KEY_VIBRATION is above 0; on when absent.
    static bool isVibrationOn();
    // Stores 1 or 0 and raises onVibration, only when bOn differs from the stored state.
    static void isVibrationOn(bool bOn);

    // Feedback calls: each writes its development-log line only.
    static void Notification(NotificationFeedback eFeedback);
    static void Impact(ImpactFeedback eFeedback);
    static void Selection();
    // Whether the device can vibrate: never here.
    static bool IsSupport() { return false; }
    // Vibrates for `milliseconds`, or by an on/off pattern (milliseconds) repeated from index
    // `repeat` (-1: once); cancels a vibration. No back-end: they do nothing.
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
};

} // namespace Tolvan
