/*
 * Keeps no copy of the vibration switch: each query reads the preference store, and a change is
 * compared with the stored state, written, then announced through the event. The feedback calls do
 * not consult the switch, so they log the enumeration name whether vibration is on or off.
 */
#include "framework/sound/HapticManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Tolvan {

const char* ToString(ImpactFeedback eFeedback) {
    switch (eFeedback) {
    case ImpactFeedback::Light:
        return "Light";
    case ImpactFeedback::Medium:
        return "Medium";
    case ImpactFeedback::Heavy:
        return "Heavy";
    }
    return "";
}

const char* ToString(NotificationFeedback eFeedback) {
    switch (eFeedback) {
    case NotificationFeedback::Success:
        return "Success";
    case NotificationFeedback::Warning:
        return "Warning";
    case NotificationFeedback::Error:
        return "Error";
    }
    return "";
}

// Created on the first call and never deleted, so a returned reference stays valid even during
// static destruction. The registered reset drops the handlers but keeps the same event object.
EventEx::Type<bool>& HapticManager::onVibration() {
    static auto* event = [] {
        RegisterStaticReset([] { onVibration().DeleteAll(); });
        return new EventEx::Type<bool>();
    }();
    return *event;
}

bool HapticManager::isVibrationOn() {
    return Engine::PlayerPrefs::GetInt(PREFS_KEY_VIBRATION, 1) > 0;
}

void HapticManager::isVibrationOn(bool bOn) {
    // Compares states, not integers: with 5 stored, passing true neither rewrites the 5 nor raises
    // the event.
    if (isVibrationOn() == bOn)
        return;
    Engine::PlayerPrefs::SetInt(PREFS_KEY_VIBRATION, bOn ? 1 : 0);
    // Raised after the write, so a handler that calls isVibrationOn() reads the new state.
    onVibration().Call(bOn);
}

void HapticManager::Notification(NotificationFeedback eFeedback) {
    DebugEmpty::LogFormat("HapticManager.Notification({0})", ToString(eFeedback));
}

void HapticManager::Impact(ImpactFeedback eFeedback) {
    DebugEmpty::LogFormat("HapticManager.Impact({0})", ToString(eFeedback));
}

void HapticManager::Selection() {
    DebugEmpty::Log("HapticManager.Selection()");
}

void HapticManager::Vibrate(std::int64_t /*milliseconds*/) {}

void HapticManager::Vibrate(const std::vector<std::int64_t>& /*pattern*/, int /*repeat*/) {}

void HapticManager::Cancel() {}

} // namespace Tolvan
