/*
 * Passes on the reference UserManager returns and keeps no copy.
 */
#include "game/screens/BestTime.h"

#include "game/record/UserManager.h"

namespace Zibber {

Tolvan::ObservableType::ObEncFloat& BestTime::bestRecord() {
    return UserManager::bestRecord();
}

} // namespace Zibber
