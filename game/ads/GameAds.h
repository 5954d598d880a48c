#pragma once
// The game's advertising: the ad manager with the game's ad units over the local ad SDK, the
// SDK's pages drawn over the game, the lobby's rewarded-video offer, and the play manager's
// run-start call bound to the interstitial pacing, so an interstitial shows every few run
// starts. Main thread only.

#include "framework/ads/AdManager.h"

#include "platform/ads/LocalAdSdk.h"

#include "engine/core/Object.h"

#include <string>

namespace Zibber {

// What the game's ads are; the defaults are the game's own ad units.
struct GameAdsDesc {
    std::string interstitialUnit = "5d1c0e7a9b3f4a6e8c2d7b1a0f9e8d7c";
    std::string bannerUnit = "a3f08c1e6b9d4f2a7e5c3b1d0a8f6e4c";
    std::string rewardedUnit = "7e2b9c4d1a6f3e8b0c5d2a7f4e1b9c6d";
    int interstitialInterval = 3; // run starts between interstitials
    bool autoBanner = true;       // the banner from the moment consent is done
    Tolvan::AdManager::BannerPosition bannerPosition = Tolvan::AdManager::BannerPosition::BottomCenter;
    Platform::Ads::LocalAdSdkDesc sdk;
};

class GameAds {
public:
    // Starts the SDK, builds its overlay, the manager (which asks for consent before its first
    // frame) and the lobby's video offer, and binds the run starts to the interstitial pacing.
    // Answers the manager.
    static Engine::Ref<Tolvan::AdManager> Build(const GameAdsDesc& desc = {});
    // Binds PlayManager::onShowInterstitialInterval to AdManager::ShowInterstitialInterval (once).
    static void BindRunStarts();
};

} // namespace Zibber
