#pragma once
// Keys of the window for the player's backup (B) and restore (L) of the cloud save while no run is
// under way, until the options popup offers them. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

namespace Zibber {

class CloudKeys : public Tolvan::CachedBehaviour {
protected:
    void Update() override;
};

} // namespace Zibber
