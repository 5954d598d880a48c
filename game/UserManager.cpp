#include "game/UserManager.h"

#include "game/PlayManager.h"

#include "framework/cloud/Leaderboards.h"

#include <cmath>
#include <cstdint>

namespace Zibber {

Tolvan::CloudObEncFloat& UserManager::s_fBestRecord() {
    static Tolvan::CloudObEncFloat* record =
        new Tolvan::CloudObEncFloat(CLOUD_BEST_RECORD, Tolvan::CloudPersistence::HIGHEST, 0.0f, 0.0f);
    return *record;
}

Tolvan::ObservableType::ObEncFloat& UserManager::bestRecord() { return s_fBestRecord().observer(); }

void UserManager::RecordPlay(float argPlayTime) {
    if (argPlayTime > bestRecord().Value())
        s_fBestRecord().SetValue(argPlayTime);
    // A time that is no number of milliseconds has no score (and no defined conversion).
    const double milliseconds = std::trunc(static_cast<double>(argPlayTime) * 1000.0);
    if (std::isfinite(milliseconds) && milliseconds >= 0.0 && milliseconds < 9.2e18)
        Tolvan::Leaderboards::ReportScore(LEADERBOARD_SURVIVAL_TIME, static_cast<std::int64_t>(milliseconds));
}

void UserManager::OnAwake() {
    (void)s_fBestRecord(); // built before the cloud manager starts, so the first load reaches it
    PlayManager::onRecordPlay().Add(Tolvan::EventEx::On<float>(&UserManager::RecordPlay));
}

void UserManager::OnQuit() {
    PlayManager::onRecordPlay().Delete(Tolvan::EventEx::On<float>(&UserManager::RecordPlay));
    UserCloudBase::OnQuit();
}

} // namespace Zibber
