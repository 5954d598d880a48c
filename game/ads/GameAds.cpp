#include "game/ads/GameAds.h"

#include "game/run/PlayManager.h"
#include "game/ads/RewardVideoPanel.h"
#include "game/screens/SafeAreaRect.h"

#include "framework/ads/AdAnalytics.h"
#include "framework/ads/AdManager.h"
#include "framework/ads/AdOverlay.h"
#include "framework/diagnostics/device/NetworkStatus.h"
#include "framework/online/FirebaseManager.h"
#include "framework/ui/UIPopupPause.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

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

// The banner's strip is kept clear of the controls and the screens' texts.
SafeAreaRect::ReservedEdges BannerStrip() {
    const float height = Tolvan::AdManager::bannerHeight() * static_cast<float>(Engine::Screen::width()) /
                         Tolvan::AdOverlay::REFERENCE_WIDTH;
    switch (Tolvan::AdManager::bannerPosition()) {
    case Platform::Ads::BannerPosition::TopLeft:
    case Platform::Ads::BannerPosition::TopCenter:
    case Platform::Ads::BannerPosition::TopRight: return {0.0f, height};
    case Platform::Ads::BannerPosition::BottomLeft:
    case Platform::Ads::BannerPosition::BottomCenter:
    case Platform::Ads::BannerPosition::BottomRight: return {height, 0.0f};
    case Platform::Ads::BannerPosition::Centered: break;
    }
    return {};
}

} // namespace

Engine::Ref<Tolvan::AdManager> GameAds::Build(const GameAdsDesc& desc) {
    BindServices();
    SafeAreaRect::reservedEdges() = &BannerStrip;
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
