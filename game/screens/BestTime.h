#pragma once
// The one place the play screens read the best survival time from: the user manager's
// cloud-kept best record. Main thread only.

#include "framework/events/ObservableType.h"

namespace Zibber {

class BestTime {
public:
    // The observable best time, seconds (UserManager::bestRecord); 0 until a run sets one or the
    // cloud data brings one.
    static Tolvan::ObservableType::ObEncFloat& bestRecord();
};

} // namespace Zibber
