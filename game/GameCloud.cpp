#include "game/GameCloud.h"

#include "game/UserManager.h"

#include "framework/cloud/CloudManager.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"

#include "platform/gameservices/DeviceCloud.h"

namespace Zibber {

std::shared_ptr<Platform::GameServices> GameCloud::CreateServices(const std::string& /*servicesUrl*/) {
    return std::make_shared<Platform::DeviceCloud>(Engine::Application::persistentDataPath());
}

Engine::Ref<Tolvan::CloudManager> GameCloud::Build(const std::string& servicesUrl) {
    UserManager::Instance(); // before the cloud manager's first frame: the first load reaches the record
    // The cloud values keep the variables of the first services for the process: a reloaded
    // scene goes on with the same services.
    if (Tolvan::CloudManager::gameServices() == nullptr)
        Tolvan::CloudManager::SetGameServices(CreateServices(servicesUrl));
    return Engine::SceneObject::Create("CloudManager")->AddComponent<Tolvan::CloudManager>();
}

} // namespace Zibber
