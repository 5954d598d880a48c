#pragma once
// Holds a run still while the player is away: when the window loses the focus or the
// application goes to the background during a run, it pauses the game through the time manager
// in the same frame (the message arrives before game time is sampled), answers the time
// manager's resume check with false so the run does not go on by itself, and keeps the run
// paused until the player continues. The scene holds one. Main thread only.

#include "framework/behaviour/StaticBehaviour.h"
#include "framework/time/TimeManager.h"

namespace Zibber {

class RunPause : public Tolvan::StaticBehaviour<RunPause> {
public:
    // Whether a run is being held.
    bool isHolding() const { return m_pause.isRequested(); }
    // The player continues: every pause this holds (its own and the application's pauses it
    // kept) is released. Nothing when not holding.
    void Continue();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void HoldIfPlaying();
    // The resume check: false while holding, and the application's pause is then kept here.
    bool OnCheckResume();

    Tolvan::TimeManager::PauseHandler m_pause;
    int m_iKeptAppPauses = 0; // application pauses the resume check kept in the count
};

} // namespace Zibber
