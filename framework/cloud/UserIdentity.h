#pragma once
// A scene component kept for the player's identity; it does nothing yet.

#include "framework/behaviour/CachedBehaviour.h"

namespace Tolvan {

class UserIdentity : public CachedBehaviour {
protected:
    void Start() override {}
    void Update() override {}
};

} // namespace Tolvan
