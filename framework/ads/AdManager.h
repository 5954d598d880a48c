#pragma once
// The framework's one contact with the ad SDK and its mediation plug-in: asks for consent, then
// sets up the banner and the interstitial, keeps track of a ready interstitial, shows one every
// few plays, offers the interstitial click cool-down and the rewarded-video interface of the
// rewarded buttons. The SDK answers on its own thread; its handlers here only set flags, log or
// queue handler lists, and the frame step runs the queue on the main thread. Nearly all state is
// static, so callers use the manager without holding the instance. Main thread unless a member
// says otherwise.

#include "framework/ads/AdCallbackQueue.h"
#include "framework/ads/AdEvent.h"
#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/events/EventEx.h"

#include "platform/ads/AdSdk.h"

#include <functional>
#include <memory>
#include <string>

namespace Tolvan {

// The device's reachability as the diagnostics subsystem publishes it (NetworkStatus.currentStatus:
// 0 not reachable, 1 through mobile data, 2 through a local network). The scene binds it before
// the manager's first frame; unbound, the device counts as reachable and no change is heard.
struct AdNetworkStatus {
    std::function<int()> current;
    std::function<void(const EventEx::On<int>&)> addObserver;
    std::function<void(const EventEx::On<int>&)> delObserver;
};

class AdManager : public SingletonBehaviour<AdManager> {
public:
    using BannerPosition = Platform::Ads::BannerPosition;

    // Scene settings, read before the first frame. Ad units are 32 hexadecimal digits; a
    // malformed one is told once on standard error and the SDK refuses it.
    std::string m_szInterstitialUnitId;
    std::string m_szBannerUnitId;
    std::string m_szRewardedUnitId;
    BannerPosition m_eBannerPosition = BannerPosition::BottomCenter;
    bool m_bAutoBanner = false;
    int m_iInterstitialInterval = 3;

    // Initialise the mediation plug-in with a fixed consent state instead of its dialog. Back to
    // false with ResetBehaviourStatics.
    static inline bool IS_FORCED_SET = false;
    static constexpr float INTERSTITIAL_COOLTIMES[] = {0.0f, 0.0f, 180.0f};
    static constexpr float INTERSTITIAL_COOL_INIT_TIME = 60.0f;
    static constexpr const char* EventInterstitialClickTimeLimit = "Interstitial_ClickTimeLimit";

    // The SDK the manager talks to; set before the manager's first frame (a scene without one
    // shows no ads). Shared with whatever draws the SDK's pages.
    static void SetSdk(std::shared_ptr<Platform::Ads::AdSdk> sdk);
    static Platform::Ads::AdSdk* sdk();
    static AdNetworkStatus& networkStatus();

    // Events without arguments. The first three run from the callback queue in the frame step;
    // the video events too, except onUnavailableRewardVideo, which is raised at once on the main
    // thread. A full-screen ad has closed: onInterstitialDismissed or onClosedVideo.
    static AdEvent& onInitialized();
    static AdEvent& onInterstitialDismissed();
    static AdEvent& onInterstitialClicked();
    static AdEvent& onLoadedRewardVideo();
    static AdEvent& onRewardedVideo();
    static AdEvent& onClosedVideo();
    static AdEvent& onUnavailableRewardVideo();

    // Consent finished and the banner and interstitial are set up. Any thread.
    static bool isInitialized();
    // A loaded interstitial not shown since, and the device reachable.
    static bool isLoadedInterstitial();
    // A loaded video not shown since, and the device reachable.
    static bool isLoadedRewardVideo();
    // Height of the banner on show, in screen points (0 when none), and where it sits, so a
    // safe-area border can keep it clear. Any thread.
    static float bannerHeight();
    static BannerPosition bannerPosition();

    // The interval counter: plays counted, and the plays between interstitials (0 until
    // initialised).
    static int interstitialIntervalCount();
    static int interstitialIntervalMax();
    // The click cool-down: clicks counted and the real time of the first, seconds since start-up.
    static int interstitialClickedCount();
    static float interstitialFirstClickTime();

    // Counts a play when asked and shows a ready interstitial once enough plays were counted;
    // true when one was shown.
    static bool ShowInterstitialInterval(bool bIncreaseCount);
    static void IncInterstitialCount();
    static bool ShowInterstitial();
    static void LoadInterstitial();
    static void LoadBanner(BannerPosition position);
    static void DestroyBanner();

    static void SetInterstitialClickedTime();
    static bool CheckInterstitialClickTime();
    static void LogInterstitialClickTimeLimit();

    // Rewarded video. LoadRewardVideo and ShowRewardVideo warn when not initialised.
    static void LoadRewardVideo();
    static void ShowRewardVideo();
    static void CheckLoadRV();
    // Calls onLoaded at once when a video is ready, onNotLoaded otherwise.
    static void CallbackLoadedRV(const EventEx::On<>& onLoaded, const EventEx::On<>& onNotLoaded);

    // The network status observer: only when initialised, a return loads what is missing and a
    // loss raises onUnavailableRewardVideo.
    static void OnChangedNetworkStatus(int status);

    // Diagnostic: logs the consent state and the privacy-policy address, sets the state 3.
    void GetData();

    // Runs the queued handler lists; what the frame step does.
    static void UpdateCallbacks();

protected:
    void Start() override;
    void Update() override { UpdateCallbacks(); }
    void OnApplicationPause(bool paused) override;
    void OnQuit() override;
};

} // namespace Tolvan
