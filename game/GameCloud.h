#pragma once
// The game's cloud save in the game scene: the user manager (the best record) and the cloud
// manager over the game services, which are chosen here. Main thread only.

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace Platform {
class GameServices;
}

namespace Tolvan {
class CloudManager;
}

namespace Zibber {

class UserManager;

class GameCloud {
public:
    // The game services to use: the device cloud in the data folder. `servicesUrl` is the back
    // end's base address (empty: none).
    static std::shared_ptr<Platform::GameServices> CreateServices(const std::string& servicesUrl);
    // Adds the user manager, then the cloud manager over CreateServices(servicesUrl) (or the
    // services an earlier build set), to the active scene. Answers the cloud manager.
    static Engine::Ref<Tolvan::CloudManager> Build(const std::string& servicesUrl);
};

} // namespace Zibber
