/*
 * Sets up advertising for the scene: Build creates one local SDK, gives it to the manager class
 * and the overlay, copies the ad settings onto a new manager component, and subscribes
 * interstitials to the play manager's event.
 */
#include "game/GameAds.h"

#include "game/PlayManager.h"
#include "game/RewardVideoPanel.h"

#include "framework/ads/AdOverlay.h"

#include "engine/core/SceneObject.h"

#include <memory>

namespace Zibber {

void GameAds::BindRunStarts() {
    PlayManager::onShowInterstitialInterval().Add(&Tolvan::AdManager::ShowInterstitialInterval);
}

Engine::Ref<Tolvan::AdManager> GameAds::Build(const GameAdsDesc& desc) {
    // One shared instance goes to both calls below, so the overlay and the manager work on the
    // same SDK state.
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
