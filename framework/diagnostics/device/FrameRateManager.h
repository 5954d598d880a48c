#pragma once
// The frame-rate manager: sets the engine's target frame rate or vertical-sync count at start,
// keeps the player's frame-rate choice as a preference ("PREFS_FRAME_RATE"), watches a smoothed
// frame time to report a device that is too slow, and can draw the frames per second on screen.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/diagnostics/device/FrameRateDisplayOption.h"
#include "framework/events/EventEx.h"
#include "framework/persistence/PrefsValue.h"

#include <optional>
#include <vector>

namespace Tolvan {

class FrameRateManager : public CachedBehaviour {
public:
    static constexpr const char* PREFS_FRAME_RATE = "PREFS_FRAME_RATE";
    // Seconds within which a second slow frame reports the device.
    static constexpr float LOW_FRAME_WINDOW = 2.0f;

    // The vertical-sync count; setting it applies it (ApplyVSyncCount).
    static EventEx::Value<int>& currentVSyncCount();
    // Raised once when the device is found too slow (until ResetLowFrameDetection).
    static EventEx::Type<>& onLowFrameDetected();
    // The chosen target frame rate, 0 when none is chosen; writing it applies it (ApplyFrameRate).
    static PrefsInt& currentFrameRate();
    static bool lowFrameDetected();

    // Sets the engine's count when it differs.
    static void ApplyVSyncCount(int newVSyncCount);
    // Turns vertical sync off, then sets the engine's target when it differs.
    static void ApplyFrameRate(int newFrameRate);
    // ApplyFrameRate without storing the choice.
    static void SetManualFrameRate(int argFrameRate) { ApplyFrameRate(argFrameRate); }
    // Applies the stored choice.
    static void RestoreFrameRate();
    static void ResetLowFrameDetection();

    // The choices an options screen offers, lowest first, and the player's choice (the stored one,
    // or the engine's present target when none is stored). Setting one stores and applies it.
    static const std::vector<int>& FrameRateChoices();
    static int GetFrameRateChoice();
    static void SetFrameRateChoice(int framesPerSecond);

    // Set in the scene.
    int m_iVSyncCount = 0;
    int m_iTargetFrameRate = 60;
    bool m_isShowFrameRate = false;
    int m_iLowFrameAlert = 20; // frames per second below which a frame counts as slow
    std::optional<FrameRateDisplayOption> m_fFrameRateDisplay;

    // The smoothed frame time, seconds.
    float deltaTime() const { return m_fDeltaTime; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Draws the frames per second, after every component's frame step.
    void LateUpdate() override;

private:
    float m_fDeltaTime = 0.0f;
    float m_fLowFrameDeltaTIme = 0.0f;
    // The real time of the last slow frame; none yet, so a first slow frame never reports.
    float m_fLowFrameDetectedTime = -1.0e30f;
};

} // namespace Tolvan
