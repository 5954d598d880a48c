#pragma once
// The player's one persistent game value, the best survival time, kept as the cloud value
// "CLOUD_BEST_RECORD" (a float, HIGHEST: of two competing values the higher wins), and the record
// of every finished run: a new best is stored, and every run's time goes to the leaderboard
// "SURVIVAL_TIME" in milliseconds. The game's user-data holder (UserCloudBase), so a single
// instance; it binds RecordPlay to the play manager's record event while it lives. Main thread
// only.

#include "framework/cloud/CloudObservableValue.h"
#include "framework/cloud/UserCloudBase.h"
#include "framework/events/ObservableType.h"

namespace Zibber {

class UserManager : public Tolvan::UserCloudBase<UserManager> {
public:
    static constexpr const char* CLOUD_BEST_RECORD = "CLOUD_BEST_RECORD";
    static constexpr const char* LEADERBOARD_SURVIVAL_TIME = "SURVIVAL_TIME";

    // The best time in seconds, created on first use (0 until loaded or beaten). Lives for the process.
    static Tolvan::CloudObEncFloat& s_fBestRecord();
    // The observable inside it; readers take it as a float.
    static Tolvan::ObservableType::ObEncFloat& bestRecord();

    // A finished run of `argPlayTime` seconds: stored when it beats the best, and submitted as
    // whole milliseconds (cut toward zero) whatever it gave.
    static void RecordPlay(float argPlayTime);

protected:
    // The best record needs nothing once the values have loaded.
    void Initialize() override {}
    void OnAwake() override;
    void OnQuit() override;
};

} // namespace Zibber
