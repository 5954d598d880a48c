/*
 * Applies a frame rate or a vertical-sync count to the engine and watches a smoothed frame time
 * for slowness. The process-wide values sit in one static object whose observers do the applying,
 * while the smoothed time belongs to each component. Awake picks between the two settings, Start
 * derives the slow-frame limit, Update measures and LateUpdate draws.
 */
#include "framework/diagnostics/device/FrameRateManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"

namespace Tolvan {

namespace {

struct Statics {
    EventEx::Value<int> vSyncCount{0};
    EventEx::Type<> onLowFrame;
    PrefsInt frameRate{FrameRateManager::PREFS_FRAME_RATE, 0};
    bool lowFrameDetected = false;

    // Observers are added in the constructor so that a Statics made by ResetStatics is built with
    // them too.
    Statics() {
        vSyncCount.AddObserver(EventEx::On<int>(&FrameRateManager::ApplyVSyncCount));
        frameRate.Subscribe(EventEx::On<int>(&FrameRateManager::ApplyFrameRate), false);
    }
};

Statics& State();

void ResetStatics() {
    State() = Statics();
}

Statics& State() {
    static Statics statics;
    // A static initialiser runs once, so the reset is registered a single time, at the first use
    // of the state.
    static const bool registered = (RegisterStaticReset(&ResetStatics), true);
    (void)registered;
    return statics;
}

} // namespace

EventEx::Value<int>& FrameRateManager::currentVSyncCount() {
    return State().vSyncCount;
}

EventEx::Type<>& FrameRateManager::onLowFrameDetected() {
    return State().onLowFrame;
}

PrefsInt& FrameRateManager::currentFrameRate() {
    return State().frameRate;
}

bool FrameRateManager::lowFrameDetected() {
    return State().lowFrameDetected;
}

void FrameRateManager::ApplyVSyncCount(int newVSyncCount) {
    const int previous = Engine::Time::vSyncCount();
    if (previous == newVSyncCount)
        return;
    Engine::Time::vSyncCount(newVSyncCount);
    DebugEmpty::Log(FormatIndexed("FrameRateManager.ApplyVSyncCount({0}) : previous vSyncCount = {1}",
                                  newVSyncCount, previous));
}

void FrameRateManager::ApplyFrameRate(int newFrameRate) {
    // Done before the comparison, so vertical sync goes off even when the target already matches.
    // It sets the engine directly and leaves currentVSyncCount as it was.
    ApplyVSyncCount(0);
    const int previous = Engine::Application::targetFrameRate();
    if (previous == newFrameRate)
        return;
    Engine::Application::targetFrameRate(newFrameRate);
    DebugEmpty::Log(FormatIndexed("FrameRateManager.ApplyFrameRate({0}) : previous targetFrameRate = {1}",
                                  newFrameRate, previous));
}

void FrameRateManager::RestoreFrameRate() {
    ApplyFrameRate(currentFrameRate().Value());
}

void FrameRateManager::ResetLowFrameDetection() {
    State().lowFrameDetected = false;
}

const std::vector<int>& FrameRateManager::FrameRateChoices() {
    static const std::vector<int> choices{30, 60, 120};
    return choices;
}

int FrameRateManager::GetFrameRateChoice() {
    const int stored = currentFrameRate().Value();
    return stored > 0 ? stored : Engine::Application::targetFrameRate();
}

void FrameRateManager::SetFrameRateChoice(int framesPerSecond) {
    currentFrameRate().Value(framesPerSecond);
}

void FrameRateManager::Awake() {
    // A positive scene count wins and returns early, because ApplyFrameRate would turn vertical
    // sync off again.
    if (m_iVSyncCount > 0) {
        currentVSyncCount().value(m_iVSyncCount);
        return;
    }
    if (currentFrameRate().Value() == 0)
        currentFrameRate().Value(m_iTargetFrameRate); // stores it; the listener applies it
    else
        RestoreFrameRate(); // the engine starts without the player's choice of the last session
}

void FrameRateManager::Start() {
    // The default of 20 gives a limit of 1/20 = 0.05 s. With zero or less the limit stays 0, which
    // Update takes as no detection.
    if (m_iLowFrameAlert > 0)
        m_fLowFrameDeltaTIme = 1.0f / static_cast<float>(m_iLowFrameAlert);
}

void FrameRateManager::Update() {
    // Moves a tenth of the way to the newest frame time: from 0, two frames of 0.1 s give 0.01 and
    // then 0.019.
    m_fDeltaTime += (Engine::Time::unscaledDeltaTime() - m_fDeltaTime) * 0.1f;
    Statics& s = State();
    if (s.lowFrameDetected || !(m_fLowFrameDeltaTIme > 0.0f) || !(m_fDeltaTime > m_fLowFrameDeltaTIme))
        return;
    const float now = Engine::Time::realtimeSinceStartup();
    // Measured from the latest slow frame: one at 10 s only records its time, one at 11 s reports,
    // but one at 13 s instead would just start a new window.
    if (now - m_fLowFrameDetectedTime < LOW_FRAME_WINDOW) {
        // Set before the call, so a listener that calls ResetLowFrameDetection is not overruled
        // afterwards.
        s.lowFrameDetected = true;
        s.onLowFrame.Call();
    }
    m_fLowFrameDetectedTime = now;
}

void FrameRateManager::LateUpdate() {
    if (!m_isShowFrameRate || !(m_fDeltaTime > 0.0f))
        return;
    if (!m_fFrameRateDisplay)
        m_fFrameRateDisplay.emplace();
    m_fFrameRateDisplay->DisplayFps(1.0f / m_fDeltaTime);
}

} // namespace Tolvan
