#pragma once
// The player's "reduce motion" choice: screens that shake or flash read it and keep still while
// it is on. A bool in the protected preference store, off until the player turns it on. Main
// thread only.

#include "framework/persistence/PrefsValue.h"

namespace Tolvan {

class ReduceMotion {
public:
    ReduceMotion() = delete;

    static constexpr const char* PREFS_REDUCE_MOTION = "PREFS_REDUCE_MOTION";

    // The stored choice; subscribe to it to follow changes. Process lifetime.
    static PrefsBool& setting();
    static bool isOn() { return setting().Value(); }
    static void isOn(bool bOn) { setting().Value(bOn); }
};

} // namespace Tolvan
