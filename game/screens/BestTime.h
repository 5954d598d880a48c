#pragma once
// The one place the play screens read the best survival time from. The cloud-kept best record
// (the user manager) is not in the game yet; until it is, the highest finished run of this
// process stands in: Follow() keeps it from the play manager's record call. Binding the user
// manager's value means changing bestRecord() alone. Main thread only.

#include "framework/events/ObservableType.h"

namespace Zibber {

class BestTime {
public:
    // The observable best time, seconds; 0 until a run sets one.
    static Tolvan::ObservableType::ObEncFloat& bestRecord();
    // Keeps the stand-in best from every finished run (PlayManager::onRecordPlay); idempotent.
    static void Follow();
};

} // namespace Zibber
