#pragma once
// The state machine of one run and the keeper of the run's clock. All state is static and lives
// for the process, so any part of the game reads the status and the time, or asks for a change,
// without a reference. The scene component only advances the clock once per frame; the game
// scene holds one. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"

namespace Zibber {

// Where the current run stands. The numeric values are stable.
enum class PLAY_STATUS : int {
    NONE = 0,     // no run since start-up; the lobby is shown
    PLAYING = 1,  // a run is in progress; the clock advances
    RESULT = 2,   // the run ended; its time is frozen and the result screen is shown
    FINISHED = 3, // the player left the result screen; the lobby is shown again
};

class PlayManager : public Tolvan::CachedBehaviour {
public:
    // The observable protected float of the run's clock.
    using ObEncFloat = Tolvan::ObservableType::ObEncFloat;

    // The current status, NONE at start-up and never NONE again. Observers hear real changes
    // only. Changed only by the requests below: do not write it.
    static Tolvan::EventEx::Value<PLAY_STATUS>& playStatus();
    // Game time, in seconds, at which the run's clock was last reset. Written only by this class.
    static ObEncFloat& m_fPlayStartedTime();
    // Seconds survived in the current or last run; observers hear every change. Written only by
    // this class.
    static ObEncFloat& m_fPlayTime();
    // The run's clock itself (m_fPlayTime, not a copy): read it or attach observers.
    static ObEncFloat& playTime() { return m_fPlayTime(); }
    // The engine's scaled frame time, in seconds, while PLAYING; exactly 0 in every other status.
    static float deltaTime();

    // Raised when the run's state is reset (the clock restarted at 0).
    static Tolvan::EventEx::Type<>& onClearPlay();
    // Raised after a run has started.
    static Tolvan::EventEx::Type<>& onPlayStarted();
    // Raised after a run has ended with a result; the play time then holds the final time.
    static Tolvan::EventEx::Type<>& onPlayResult();
    // Raised after the player has left the run.
    static Tolvan::EventEx::Type<>& onPlayExit();

    // Called with true once per accepted start, before the run is cleared: the ad manager binds
    // its ShowInterstitialInterval here to count the start and maybe show an interstitial. Its
    // answer is ignored; the run starts in any case.
    static Tolvan::EventEx::TypeCheck<bool, bool>& onShowInterstitialInterval();
    // Called with the final time, in seconds, once per result, after the status has become
    // RESULT and before onPlayResult: the user manager binds its RecordPlay here.
    static Tolvan::EventEx::Type<float>& onRecordPlay();

    // Restarts the run's clock at the current game time, sets the play time to 0 and raises
    // onClearPlay.
    static void ClearPlay();
    // Starts a new run; ignored while PLAYING.
    static void ReqStartPlay();
    // Ends the current run with its result; ignored unless PLAYING.
    static void ReqResultPlay();
    // Leaves the run (from any status) and returns to the lobby.
    static void ReqExitPlay();

    // Per-frame step: while PLAYING, sets the play time to the game time since the clock's reset.
    void UpdatePlayTime();

protected:
    void Update() override { UpdatePlayTime(); }
};

} // namespace Zibber
