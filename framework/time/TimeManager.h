#pragma once
// The framework's one place for game time and wall-clock time: owns the engine's time scale (a
// base scale times a play scale, 0 while paused or stopped), counts nested pause requests,
// measures foreground time (this run and today, kept across runs), notices a return after a long
// absence, and keeps a server-corrected clock fetched over HTTP at start and every
// `fetchInterval` seconds. Nearly all state is static and lives for the process; the scene
// component drives the clocks and the fetch once a frame. Main thread only.

#include "framework/base/DateTime.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"
#include "framework/time/TimeReplies.h"

#include "engine/core/Routine.h"
#include "platform/http/HttpRequest.h"

#include <cstdint>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Tolvan {

class TimeManager : public CachedBehaviour {
public:
    static constexpr int SECONDS_PER_MINUTE = 60;
    static constexpr int MINUTES_PER_HOUR = 60;
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr int MINUTES_PER_DAY = 1440;

    using ObEncFloat = ObservableType::ObEncFloat;
    using ObEncInt = ObservableType::ObEncInt;

    // Holds at most one pause of the count: a popup keeps one so its pause counts once.
    class PauseHandler {
    public:
        bool isRequested() const { return m_bRequested; }
        // PauseGame(false) unless this handler already holds a pause.
        void Pause();
        // ResumeGame() when this handler holds a pause.
        void Resume();

    private:
        bool m_bRequested = false;
    };

    // Events (never raised: onExpiredServerTime). onReturnToOnline: seconds away, on every return.
    static EventEx::Type<>& onExpiredServerTime();
    static EventEx::Type<float>& onReturnToOnline();
    // A return after more than resumeTimeOut seconds.
    static EventEx::Type<>& onTimeOut();
    // Asked when the application resumes; an answer of false keeps the game paused.
    static EventEx::TypeCheck<bool>& onCheckResume();
    // The first pause and the last resume of the count.
    static EventEx::Type<>& onPauseGame();
    static EventEx::Type<>& onResumeGame();
    // The play scale was set.
    static EventEx::Type<>& onGameSpeed();
    // Once per new whole second of local time, with the local time.
    static EventEx::Type<DateTime>& onSeconds();
    // The local day changed while the application was in the foreground.
    static EventEx::Type<>& onLocalDayPassed();

    // The two factors of the engine's time scale (1 at start).
    static ObEncFloat& baseTimeScale();
    static ObEncFloat& playTimeScale();
    // Foreground seconds of this run, whole.
    static ObEncInt& focusedSeconds();

    static bool isGamePaused();
    static bool isTimeStoped();
    static void isTimeStoped(bool bStop) { TimeStop(bStop); }
    // Foreground seconds in this run (counted once the first fetch finished).
    static float focusedTime();
    // Foreground seconds today, this run included.
    static float focusedTimeToday();
    // The engine's time scale is 0.
    static bool IsPaused();
    // The last fetch got an answer from an endpoint.
    static bool isSyncedServerTime();
    // A fetch has finished (answered or fallen back to the device clock).
    static bool isFetchedFinished();
    // The last successful fetch is more than expireServerTime seconds from Now.
    static bool isExpiredServerTime();
    // Server-corrected universal and local time once a fetch finished, the device's before.
    // After that they change only when the clock updates (once a frame).
    static DateTime Now();
    static DateTime LocalNow();
    static DateTime GetTime() { return Now(); }
    static DateTime GetLocalTime() { return LocalNow(); }

    static void SetTimeBaseScale(float fSpeed);
    static void SetTimeScale(float timeScale);
    // Adds one pause; raises onPauseGame for the first unless bSilently.
    static void PauseGame(bool bSilently);
    // Removes one pause (none: nothing); raises onResumeGame when the last one goes.
    static void ResumeGame();
    // Sets the engine's time scale from the factors, the pause count and the stop switch.
    static void ApplyGameSpeed();
    static void TimeStop(bool bStop);
    // Activates `object` and pauses the game, or deactivates it and resumes; nothing for no object
    // or one whose own active flag is already `bActive`. (The scene-object helpers of the
    // behaviour bases cannot reach the time manager, so it lives here.)
    static void SetActiveWithPause(Engine::SceneObject* object, bool bActive);

    // Settings, set on the component; seconds.
    float resumeTimeOut = 600.0f;
    float expireServerTime = 86400.0f;
    float fetchInterval = 600.0f;
    // The two endpoint addresses, full URLs. No default host: empty means the endpoint fails.
    std::string m_szQuenbyUri;
    std::string m_szGoogleUri;
    // Bounds of each request.
    Platform::HttpLimits m_httpLimits;

    // Whether the fetch routine is running.
    bool isFetching() const;
    // Takes `newServerTime` as universal time now: keeps its gap to the device clock.
    void SetServerTime(DateTime newServerTime);
    // Moves the corrected clocks to the device clock plus the gaps.
    void UpdateTime();
    // Starts the fetch routine unless one is running.
    void FetchServerTime();
    // Both endpoints in turn, then the device clock when neither answered.
    Engine::Routine CoFetchServerTime();
    // One endpoint: a GET of `newUri`, its body read by `newParser`.
    Engine::Routine CoFetchServerTime(std::string newUri, TimeParser newParser);
    // The application went away (true) or came back (false).
    void OnAppPaused(bool bPaused);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    std::int64_t m_iLastSeconds = 0;
    float m_fApplicationPausedRealTime = 0.0f;
    DateTime m_dateTimeLastUpdate;
    bool m_bFocusedNow = false;
    std::int64_t m_timeClientGap = 0; // ticks: server UTC minus device UTC
    std::int64_t m_timeLocalGap = 0;  // ticks: device local minus device UTC
    Engine::RoutineHandle m_coFetchServerTime;
};

} // namespace Tolvan
