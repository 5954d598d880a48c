#include "game/record/GameCloud.h"

#include "game/record/UserManager.h"

#include "framework/cloud/CloudManager.h"
#include "framework/diagnostics/device/NetworkStatus.h"
#include "framework/online/FirebaseManager.h"
#include "framework/persistence/SecurePrefsCredentials.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"

#include "platform/gameservices/DeviceCloud.h"
#include "platform/gameservices/ServerCloud.h"

namespace Zibber {

std::shared_ptr<Platform::GameServices> GameCloud::CreateServices(const std::string& servicesUrl) {
    if (servicesUrl.empty())
        return std::make_shared<Platform::DeviceCloud>(Engine::Application::persistentDataPath());
    // One account per server address, kept in the protected store.
    return std::make_shared<Platform::ServerCloud>(servicesUrl,
                                                   std::make_shared<Tolvan::SecurePrefsCredentials>(servicesUrl));
}

void GameCloud::BindDeviceServices() {
    // The failure rule asks the network status only while its component is in the scene.
    Tolvan::CloudManager::networkReachable() = []() -> std::optional<bool> {
        if (!Tolvan::NetworkStatus::IsInstantiated())
            return std::nullopt;
        return Tolvan::NetworkStatus::currentStatus().value() != Tolvan::NETWORK_REACHABILITY::NOT_REACHABLE;
    };
    Tolvan::CloudManager::setUserProperty() = [](const std::string& name, const std::string& value) {
        Tolvan::FirebaseManager::Analytics::SetUserProperty(name, value);
    };
}

Engine::Ref<Tolvan::CloudManager> GameCloud::Build(const std::string& servicesUrl) {
    UserManager::Instance(); // before the cloud manager's first frame: the first load reaches the record
    // The cloud values keep the variables of the first services for the process: a reloaded
    // scene goes on with the same services.
    if (Tolvan::CloudManager::gameServices() == nullptr)
        Tolvan::CloudManager::SetGameServices(CreateServices(servicesUrl));
    BindDeviceServices();
    return Engine::SceneObject::Create("CloudManager")->AddComponent<Tolvan::CloudManager>();
}

} // namespace Zibber
