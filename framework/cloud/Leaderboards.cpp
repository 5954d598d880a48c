/*
 * Forwards scores to the cloud manager's game services and passes their answer on to the caller's
 * callback.
 */
#include "framework/cloud/Leaderboards.h"

#include "framework/cloud/CloudManager.h"

#include "platform/gameservices/GameServices.h"

namespace Tolvan {

std::string Leaderboards::GetPlatformID(const std::string&) { return {}; }

void Leaderboards::ReportScore(const std::string& internalId, std::int64_t score, const EventEx::On<bool>& callback) {
    Platform::GameServices* services = CloudManager::gameServices();
    if (services == nullptr) {
        callback.Invoke(false);
        return;
    }
    // The callback is captured by copy, so it outlives this call's reference parameter.
    services->SubmitScore(internalId, score, [callback](bool kept) { callback.Invoke(kept); });
}

} // namespace Tolvan
