#pragma once
// The framework's leaderboards: the lookup from a game's internal leaderboard id to the store's,
// and the submission of a score to the game services the cloud manager uses. Main thread only.

#include "framework/events/EventEx.h"

#include <cstdint>
#include <string>

namespace Tolvan {

class Leaderboards {
public:
    // The store's id of an internal id: the empty text for every id (the services take the
    // internal ids as they are).
    static std::string GetPlatformID(const std::string& internalId);
    // Submits `score` to leaderboard `internalId` of the cloud manager's game services; `callback`
    // (may be empty) hears whether it was kept. Without services it hears false at once.
    static void ReportScore(const std::string& internalId, std::int64_t score, const EventEx::On<bool>& callback = {});
};

} // namespace Tolvan
