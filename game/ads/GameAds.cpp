#include "game/ads/GameAds.h"

#include "game/run/PlayManager.h"
#include "game/ads/RewardVideoPanel.h"

#include "framework/ads/AdAnalytics.h"
#include "framework/ads/AdManager.h"
#include "framework/ads/AdOverlay.h"
#include "framework/diagnostics/device/NetworkStatus.h"
#include "framework/online/FirebaseManager.h"
#include "framework/ui/UIPopupPause.h"

#include "engine/core/SceneObject.h"

#include <memory>

namespace Zibber {

void GameAds::BindRunStarts() {
    PlayManager::onShowInterstitialInterval().Add(&Tolvan::AdManager::ShowInterstitialInterval);
}

namespace {

// One free function, so the same handler is added and removed.
void ForwardNetworkStatus(const Tolvan::NETWORK_REACHABILITY& status) {
    Tolvan::AdManager::OnChangedNetworkStatus(static_cast<int>(status));
}

void ClosePausePopups() { Tolvan::UIPopupPause::NotifyFullScreenAdClosed(); }

// The manager follows the network status, logs through the analytics service, and a full-screen
// ad that closes closes the pause popup it caused, silently.
void BindServices() {
    Tolvan::AdAnalytics::logger() = [](const std::string& name, const Tolvan::AdAnalytics::Parameters& parameters) {
        Tolvan::FirebaseManager::Analytics::LogEvent(name, parameters);
    };
    Tolvan::AdManager::onInterstitialDismissed().Add(&ClosePausePopups);
    Tolvan::AdManager::onClosedVideo().Add(&ClosePausePopups);
    // Without the network status component in the scene the manager takes the network as there.
    if (!Tolvan::NetworkStatus::IsInstantiated())
        return;
    Tolvan::AdManager::networkStatus() = Tolvan::AdNetworkStatus{
        [] { return static_cast<int>(Tolvan::NetworkStatus::currentStatus().value()); },
        [](const Tolvan::EventEx::On<int>&) { Tolvan::NetworkStatus::currentStatus().AddObserver(&ForwardNetworkStatus); },
        [](const Tolvan::EventEx::On<int>&) { Tolvan::NetworkStatus::currentStatus().DelObserver(&ForwardNetworkStatus); }};
}

} // namespace

Engine::Ref<Tolvan::AdManager> GameAds::Build(const GameAdsDesc& desc) {
    BindServices();
    auto sdk = std::make_shared<Platform::Ads::LocalAdSdk>(desc.sdk);
    Tolvan::AdManager::SetSdk(sdk);
    Tolvan::AdOverlay::Create(sdk);
    auto* manager = Engine::SceneObject::Create("AdManager")->AddComponent<Tolvan::AdManager>();
    manager->m_szInterstitialUnitId = desc.interstitialUnit;
    manager->m_szBannerUnitId = desc.bannerUnit;
    manager->m_szRewardedUnitId = desc.rewardedUnit;
    manager->m_iInterstitialInterval = desc.interstitialInterval;
    manager->m_bAutoBanner = desc.autoBanner;
    manager->m_eBannerPosition = desc.bannerPosition;
    RewardVideoPanel::Build();
    BindRunStarts();
    return Engine::Ref<Tolvan::AdManager>(manager);
}

} // namespace Zibber
