/*
 * Runs the game's ads across two threads. SDK answers reach SdkListener, which stores atomic
 * flags, sends the first requests or queues handler lists, and UpdateCallbacks runs those lists on
 * the main thread. Start copies the component's settings into the process-wide state, attaches the
 * listener and only then initializes the SDK; the consent answer loads the unit plug-ins and
 * raises the initialized flag that rewarded videos and interval interstitials wait for. Showing an
 * interstitial or a rewarded video clears its loaded flag until the SDK reports another. OnQuit
 * removes the network observer and detaches the listener.
 */
#include "framework/ads/AdManager.h"

#include "framework/ads/AdAnalytics.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace Tolvan {

namespace {

using Platform::Ads::AdSize;
using Platform::Ads::BannerPosition;

// What the manager keeps for the process. The SDK thread touches only the atomics, the queue,
// the events' snapshots and the settings, which are written before the SDK is started.
struct AdStatics {
    // Null when no SDK is set, so check it before each use.
    std::shared_ptr<Platform::Ads::AdSdk> sdk;
    AdNetworkStatus network;
    // Kept so that OnQuit can hand delObserver the same handlers that addObserver was given.
    EventEx::On<int> networkObserver;

    AdEvent onInitialized, onInterstitialDismissed, onInterstitialClicked;
    AdEvent onLoadedRewardVideo, onRewardedVideo, onClosedVideo, onUnavailableRewardVideo;
    AdCallbackQueue queue;

    // Settings taken from the scene component before the plug-in starts.
    std::string interstitialUnit, bannerUnit, rewardedUnit;
    bool autoBanner = false;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    int interval = 3;

    std::atomic<bool> isInitialized{false};
    std::atomic<bool> isLoadedInterstitial{false};
    std::atomic<bool> isLoadedRewardVideo{false};
    // Zero until the consent answer copies `interval` into it on the SDK's thread, which is why it
    // is atomic.
    std::atomic<int> intervalMax{0};
    std::atomic<float> bannerHeight{0.0f};
    // The position last passed to LoadBanner, held as an int; DestroyBanner leaves it as it is.
    std::atomic<int> shownBannerPosition{static_cast<int>(BannerPosition::BottomCenter)};

    // Plain fields, because no SDK answer touches these three. Keep them to the main thread.
    int intervalCount = 0;
    int clickedCount = 0;
    // Zero means that no click has started a cooldown.
    float firstClickTime = 0.0f;
};

std::unique_ptr<AdStatics>& AdsPointer();

// The SDK's answers. Each runs on the SDK's thread: it sets flags, logs, or queues.
class SdkListener final : public Platform::Ads::AdSdkListener {
public:
    void OnConsentCompleted(const std::string& state) override;
    void OnBannerLoaded(const std::string& unit, float height) override;
    void OnBannerFailed(const std::string& unit, const std::string& error) override;
    void OnInterstitialLoaded(const std::string& unit) override;
    void OnInterstitialFailed(const std::string& unit, const std::string& error) override;
    void OnInterstitialDismissed(const std::string& unit) override;
    void OnInterstitialClicked(const std::string& unit) override;
    void OnRewardedLoaded(const std::string& unit) override;
    void OnRewardedFailed(const std::string& unit, const std::string& error) override;
    void OnRewardedEarned(const std::string& unit) override;
    void OnRewardedClosed(const std::string& unit) override;
};

SdkListener& Listener() {
    // Has no state of its own and looks up Ads() at each answer, so it stays valid when a reset
    // replaces the state.
    static SdkListener listener;
    return listener;
}

// Stops the SDK's answers (waiting out one that is running) before the statics go.
void DetachSdk(AdStatics& state) {
    if (state.sdk)
        state.sdk->SetListener(nullptr);
}

std::unique_ptr<AdStatics>& AdsPointer() {
    static std::unique_ptr<AdStatics> state = [] {
        RegisterStaticReset([] {
            DetachSdk(*AdsPointer());
            // Replaces everything at once: settings, flags, counters, events and waiting lists.
            // References taken earlier from Ads() or the event getters dangle after this.
            AdsPointer() = std::make_unique<AdStatics>();
            AdManager::IS_FORCED_SET = false;
        });
        return std::make_unique<AdStatics>();
    }();
    return state;
}

AdStatics& Ads() { return *AdsPointer(); }

float RealTime() { return Engine::Time::realtimeSinceStartup(); }

bool IsReachable() {
    const AdNetworkStatus& network = Ads().network;
    // Without a bound status function the network counts as reachable; with one, only status 0
    // means offline.
    return !network.current || network.current() != 0;
}

// Queues an event's handlers as they stand, when it has any.
void QueueIfAny(const AdEvent& event) {
    AdEvent::Snapshot handlers = event.TakeSnapshot();
    if (!handlers.empty())
        Ads().queue.Push(std::move(handlers));
}

// After a video, the next one is asked for on the main thread.
void ReloadAfterVideo() { AdManager::LoadRewardVideo(); }

void InitBanner() {
    AdStatics& state = Ads();
    DebugEmpty::Log("AdManager.InitBanner()");
    if (Platform::Ads::AdSdk* sdk = state.sdk.get())
        sdk->LoadBannerPluginsForAdUnits({state.bannerUnit});
    if (state.autoBanner)
        AdManager::LoadBanner(state.bannerPosition);
}

void InitInterstitial() {
    AdStatics& state = Ads();
    DebugEmpty::Log("AdManager.InitInterstitial()");
    // Set before OnInitialized raises the initialized flag, so ShowInterstitialInterval does not
    // compare its count with the initial 0.
    state.intervalMax.store(state.interval);
    if (Platform::Ads::AdSdk* sdk = state.sdk.get()) {
        sdk->LoadInterstitialPluginsForAdUnits({state.interstitialUnit});
        sdk->LoadRewardedVideoPluginsForAdUnits({state.rewardedUnit});
    }
}

void OnInitialized() {
    AdStatics& state = Ads();
    DebugEmpty::Log("AdManager.OnInitialized()");
    // Must come before the requests, because LoadRewardVideo turns back while this is false.
    state.isInitialized.store(true);
    AdManager::LoadRewardVideo();
    AdManager::LoadInterstitial();
    state.queue.Push(state.onInitialized.TakeSnapshot()); // even an empty list takes its turn
}

// The order matters: the plug-ins for the ad units are loaded and the interval is set before
// OnInitialized opens the gate and requests the first ads. All of it runs on the SDK's thread;
// only the onInitialized handlers wait for the main one.
void SdkListener::OnConsentCompleted(const std::string& consentState) {
    DebugEmpty::LogFormat("AdManager.OnConsentCompleted({0})", consentState);
    InitBanner();
    InitInterstitial();
    OnInitialized();
}

void SdkListener::OnBannerLoaded(const std::string& unit, float height) {
    DebugEmpty::LogFormat("onAdLoadedEvent ::: s : {0} , f : {1}", unit, height);
    // The height is stored only once a banner has loaded; a failure or DestroyBanner sets it back
    // to 0.
    Ads().bannerHeight.store(height);
}

void SdkListener::OnBannerFailed(const std::string& unit, const std::string& error) {
    DebugEmpty::LogFormat("onAdFailedEvent ::: s1 : {0} , s2 : {1}", unit, error);
    Ads().bannerHeight.store(0.0f);
}

void SdkListener::OnInterstitialLoaded(const std::string& unit) {
    DebugEmpty::LogFormat("onInterstitialLoadedEvent ::: s : {0}", unit);
    Ads().isLoadedInterstitial.store(true);
}

void SdkListener::OnInterstitialFailed(const std::string& unit, const std::string& error) {
    DebugEmpty::LogFormat("onInterstitialFailedEvent ::: s1 : {0} , s2 : {1}", unit, error);
    Ads().isLoadedInterstitial.store(false);
}

void SdkListener::OnInterstitialDismissed(const std::string& unit) {
    DebugEmpty::LogFormat("onInterstitialDismissedEvent ::: s : {0}", unit);
    QueueIfAny(Ads().onInterstitialDismissed);
}

void SdkListener::OnInterstitialClicked(const std::string& unit) {
    DebugEmpty::LogFormat("onInterstitialClickedEvent ::: s : {0}", unit);
    QueueIfAny(Ads().onInterstitialClicked);
}

void SdkListener::OnRewardedLoaded(const std::string& unit) {
    DebugEmpty::LogFormat("onRewardedVideoLoadedEvent ::: s : {0}", unit);
    // Stored before the handlers are queued, so one that asks isLoadedRewardVideo already sees
    // this answer.
    Ads().isLoadedRewardVideo.store(true);
    QueueIfAny(Ads().onLoadedRewardVideo);
}

void SdkListener::OnRewardedFailed(const std::string& unit, const std::string& error) {
    DebugEmpty::LogFormat("onRewardedVideoFailedEvent ::: s1 : {0} , s2 : {1}", unit, error);
    Ads().isLoadedRewardVideo.store(false);
    QueueIfAny(Ads().onUnavailableRewardVideo);
}

void SdkListener::OnRewardedEarned(const std::string& unit) {
    DebugEmpty::LogFormat("onRewardedVideoReceivedRewardEvent ::: s : {0}", unit);
    QueueIfAny(Ads().onRewardedVideo);
}

void SdkListener::OnRewardedClosed(const std::string& unit) {
    DebugEmpty::LogFormat("onRewardedVideoClosedEvent ::: s : {0}", unit);
    AdStatics& state = Ads();
    QueueIfAny(state.onClosedVideo);
    // Queued behind the close handlers, so they run first and the request for the next video
    // follows in the same order.
    state.queue.Push(AdEvent::Snapshot{AdEvent::Handler(&ReloadAfterVideo)});
}

// One line on standard error for a configured unit the SDK will refuse.
void TellMalformedUnit(const char* what, const std::string& unit, const char* consequence) {
    // Only reports; Start goes on and passes the unit to the SDK unchanged.
    if (!Platform::Ads::IsValidAdUnit(unit))
        std::fprintf(stderr, "ads: the %s ad unit \"%s\" is not 32 hexadecimal digits; %s\n", what, unit.c_str(),
                     consequence);
}

} // namespace

void AdManager::SetSdk(std::shared_ptr<Platform::Ads::AdSdk> sdk) {
    AdStatics& state = Ads();
    // The old SDK loses its listener before it is let go. The new one gets its listener only in
    // Start, so the SDK has to be set before that.
    DetachSdk(state);
    state.sdk = std::move(sdk);
}

Platform::Ads::AdSdk* AdManager::sdk() { return Ads().sdk.get(); }
AdNetworkStatus& AdManager::networkStatus() { return Ads().network; }

AdEvent& AdManager::onInitialized() { return Ads().onInitialized; }
AdEvent& AdManager::onInterstitialDismissed() { return Ads().onInterstitialDismissed; }
AdEvent& AdManager::onInterstitialClicked() { return Ads().onInterstitialClicked; }
AdEvent& AdManager::onLoadedRewardVideo() { return Ads().onLoadedRewardVideo; }
AdEvent& AdManager::onRewardedVideo() { return Ads().onRewardedVideo; }
AdEvent& AdManager::onClosedVideo() { return Ads().onClosedVideo; }
AdEvent& AdManager::onUnavailableRewardVideo() { return Ads().onUnavailableRewardVideo; }

bool AdManager::isInitialized() { return Ads().isInitialized.load(); }
// Answers false while offline but leaves the flag set, so an ad loaded earlier counts again once
// the network is back. The rewarded version also needs the SDK to be initialized.
bool AdManager::isLoadedInterstitial() { return IsReachable() && Ads().isLoadedInterstitial.load(); }
bool AdManager::isLoadedRewardVideo() {
    return isInitialized() && IsReachable() && Ads().isLoadedRewardVideo.load();
}
float AdManager::bannerHeight() { return Ads().bannerHeight.load(); }
AdManager::BannerPosition AdManager::bannerPosition() {
    return static_cast<BannerPosition>(Ads().shownBannerPosition.load());
}
int AdManager::interstitialIntervalCount() { return Ads().intervalCount; }
int AdManager::interstitialIntervalMax() { return Ads().intervalMax.load(); }
int AdManager::interstitialClickedCount() { return Ads().clickedCount; }
float AdManager::interstitialFirstClickTime() { return Ads().firstClickTime; }

void AdManager::Start() {
    AdStatics& state = Ads();
    // Registered even when no SDK is set; OnChangedNetworkStatus then returns early, as nothing
    // raises the initialized flag.
    if (state.network.addObserver) {
        state.networkObserver = EventEx::On<int>(&AdManager::OnChangedNetworkStatus);
        state.network.addObserver(state.networkObserver);
    }
    // Later code reads these copies, so changing the component's fields after Start has no effect
    // on the ads.
    state.interstitialUnit = m_szInterstitialUnitId;
    state.bannerUnit = m_szBannerUnitId;
    state.rewardedUnit = m_szRewardedUnitId;
    state.autoBanner = m_bAutoBanner;
    state.bannerPosition = m_eBannerPosition;
    state.interval = m_iInterstitialInterval;
    if (!state.sdk) {
        DebugEmpty::LogWarning("AdManager.Start() - no ad SDK; no ads");
        return;
    }
    TellMalformedUnit("interstitial", state.interstitialUnit, "no ads this run");
    TellMalformedUnit("banner", state.bannerUnit, "no banner this run");
    TellMalformedUnit("rewarded-video", state.rewardedUnit, "no rewarded videos this run");
    // Listening before the plug-in starts, so an answer given at once is not missed.
    state.sdk->SetListener(&Listener());
    // A forced setting starts with consent already agreed; otherwise the SDK is started through
    // its consent dialog.
    if (IS_FORCED_SET)
        state.sdk->InitializeWithConsentState(state.interstitialUnit, Platform::Ads::CONSENT_AGREED);
    else
        state.sdk->InitializeWithConsentDialog(state.interstitialUnit, 0);
}

void AdManager::OnApplicationPause(bool paused) {
    // On the way back from a pause, asks for a video again in case none is loaded; LoadRewardVideo
    // does nothing when one is.
    if (!paused && isInitialized())
        LoadRewardVideo();
}

void AdManager::OnQuit() {
    AdStatics& state = Ads();
    if (state.network.delObserver && !state.networkObserver.isEmpty())
        state.network.delObserver(state.networkObserver);
    // Emptied so that a second OnQuit does not try to remove the observer again.
    state.networkObserver = nullptr;
    DetachSdk(state);
}

// Has to be called regularly on the main thread: without it no queued handler runs, and neither
// does the reload after a video.
void AdManager::UpdateCallbacks() { Ads().queue.Drain(); }

// Shows an interstitial once enough calls have been counted. With an interval of 3, an ad loaded
// and bIncreaseCount true, the first two calls answer false; the third reaches 3, sets the count
// back to 0 and shows. The count also rises before initialization and while no ad is loaded, so a
// due ad is not lost: if none is loaded at 3, this call requests one and a later call with 4 can
// show it.
bool AdManager::ShowInterstitialInterval(bool bIncreaseCount) {
    DebugEmpty::Log("AdManager.ShowInterstitialInterval()");
    if (bIncreaseCount)
        IncInterstitialCount();
    if (!isInitialized())
        return false;
    AdStatics& state = Ads();
    if (isLoadedInterstitial()) {
        if (state.intervalCount >= state.intervalMax.load()) {
            state.intervalCount = 0;
            return ShowInterstitial();
        }
        return false;
    }
    LoadInterstitial();
    return false;
}

void AdManager::IncInterstitialCount() {
    DebugEmpty::Log("AdManager.IncInterstitialCount()");
    ++Ads().intervalCount;
}

bool AdManager::ShowInterstitial() {
    DebugEmpty::Log("AdManager.ShowInterstitial()");
    AdStatics& state = Ads();
    // Cleared before the SDK call, so an answer that arrives during it and sets the flag is not
    // overwritten. The next ad is requested when ShowInterstitialInterval finds none loaded or the
    // network returns.
    state.isLoadedInterstitial.store(false);
    if (state.sdk)
        state.sdk->ShowInterstitial(state.interstitialUnit);
    return true;
}

void AdManager::LoadInterstitial() {
    DebugEmpty::Log("AdManager.LoadInterstitial()");
    AdStatics& state = Ads();
    if (state.sdk)
        state.sdk->RequestInterstitial(state.interstitialUnit, {}, {});
}

// With an automatic banner this runs on the SDK's thread, called from InitBanner, so it should
// touch nothing but atomics, settings and the SDK.
void AdManager::LoadBanner(BannerPosition position) {
    DebugEmpty::LogFormat("AdManager.LoadBanner({0})", static_cast<int>(position));
    // Removes the previous banner first, which also sets the height to 0 until the new one reports
    // its own.
    DestroyBanner();
    AdStatics& state = Ads();
    state.shownBannerPosition.store(static_cast<int>(position));
    if (state.sdk)
        state.sdk->RequestBanner(state.bannerUnit, position, AdSize{320, 50}, {}, {});
}

void AdManager::DestroyBanner() {
    DebugEmpty::Log("AdManager.DestroyBanner()");
    AdStatics& state = Ads();
    state.bannerHeight.store(0.0f);
    if (state.sdk)
        state.sdk->DestroyBanner(state.bannerUnit);
}

void AdManager::SetInterstitialClickedTime() {
    DebugEmpty::Log("AdManager.SetInterstitialClickedTime()");
    AdStatics& state = Ads();
    // The first click starts the clock and sets the count to 1. Later clicks only raise the count,
    // so the cooldown is always measured from the first click, not the latest.
    if (state.firstClickTime > 0.0f) {
        ++state.clickedCount;
    } else {
        state.clickedCount = 1;
        state.firstClickTime = RealTime();
    }
    DebugEmpty::LogFormat(
        "AdManager.SetInterstitialClickedTime() - s_iInterstitialClickedCount = {0}, s_fInterstitialFirstClickTime = {1}",
        state.clickedCount, state.firstClickTime);
}

// Tells whether the cooldown after interstitial clicks is over. The click count picks the entry of
// INTERSTITIAL_COOLTIMES, and counts past the end use the last one. After two clicks, the first at
// time 100, the answer is false until 100 + INTERSTITIAL_COOLTIMES[2].
bool AdManager::CheckInterstitialClickTime() {
    AdStatics& state = Ads();
    constexpr int last = static_cast<int>(std::size(INTERSTITIAL_COOLTIMES)) - 1;
    const int index = std::clamp(state.clickedCount, 0, last);
    const float coolEnd = state.firstClickTime + INTERSTITIAL_COOLTIMES[index];
    const float now = RealTime();
    if (now < coolEnd) {
        DebugEmpty::LogFormat("AdManager.CheckInterstitialClickTime() is false. - s_iInterstitialClickedCount = {0}, "
                              "m_fFirstRewardedTime = {1}, fCoolEndTime = {2}",
                              state.clickedCount, state.firstClickTime, coolEnd);
        return false;
    }
    // The clicks are forgotten when INTERSTITIAL_COOL_INIT_TIME more has passed since the cooldown
    // ended, or when the last entry's cooldown is over. Otherwise count and start time stay, so
    // the next click moves on to the next entry.
    if (now > coolEnd + INTERSTITIAL_COOL_INIT_TIME || index == last) {
        state.clickedCount = 0;
        state.firstClickTime = 0.0f;
        DebugEmpty::Log("AdManager.CheckInterstitialClickTime() - cooltime initialized.");
    }
    DebugEmpty::LogFormat("AdManager.CheckInterstitialClickTime() is true. - s_iInterstitialClickedCount = {0}, "
                          "m_fFirstRewardedTime = {1}, fCoolEndTime = {2}",
                          state.clickedCount, state.firstClickTime, coolEnd);
    return true;
}

void AdManager::LogInterstitialClickTimeLimit() { AdAnalytics::LogEvent(EventInterstitialClickTimeLimit); }

void AdManager::LoadRewardVideo() {
    if (!isInitialized()) {
        DebugEmpty::LogWarning("AdManager.LoadRewardVideo() is failed - not initialized!");
        return;
    }
    DebugEmpty::Log("AdManager.LoadRewardVideo()");
    AdStatics& state = Ads();
    // Only a loaded video holds back the request; one that is still pending does not.
    if (state.sdk && !state.isLoadedRewardVideo.load())
        state.sdk->RequestRewardedVideo(state.rewardedUnit);
}

// Does not check whether a video is loaded, so ask isLoadedRewardVideo first.
void AdManager::ShowRewardVideo() {
    DebugEmpty::Log("AdManager.ShowRewardVideo()");
    if (!isInitialized()) {
        DebugEmpty::LogWarning("AdManager.ShowRewardVideo() is failed - not initialized!");
        return;
    }
    AdStatics& state = Ads();
    // If this stayed set, the reload queued by OnRewardedClosed would be skipped, as a video would
    // still count as loaded.
    state.isLoadedRewardVideo.store(false);
    if (state.sdk)
        state.sdk->ShowRewardedVideo(state.rewardedUnit);
}

// Calls the handlers directly rather than through the queue, so they have run by the time this
// returns. Without a video it tells them first and then requests one; if that request fails,
// OnRewardedFailed raises the same event again.
void AdManager::CheckLoadRV() {
    DebugEmpty::Log("AdManager.CheckLoadRV()");
    if (isLoadedRewardVideo()) {
        onLoadedRewardVideo().Call();
        return;
    }
    onUnavailableRewardVideo().Call();
    LoadRewardVideo();
}

// Calls exactly one of the two lists it is given, at once. The registered events are not raised
// and no video is requested.
void AdManager::CallbackLoadedRV(const EventEx::On<>& onLoaded, const EventEx::On<>& onNotLoaded) {
    DebugEmpty::LogFormat("AdManager.CallbackLoadedRV({0}, {1})", EventEx::ToLogString(onLoaded),
                          EventEx::ToLogString(onNotLoaded));
    if (isLoadedRewardVideo())
        onLoaded.Invoke();
    else
        onNotLoaded.Invoke();
}

void AdManager::OnChangedNetworkStatus(int status) {
    if (!isInitialized())
        return;
    if (status != 0) {
        LoadRewardVideo();
        // LoadInterstitial has no check for a loaded ad, unlike LoadRewardVideo, so it is made
        // here.
        if (!Ads().isLoadedInterstitial.load())
            LoadInterstitial();
    } else {
        // The loaded flags stay set while offline; the getters hide them through IsReachable.
        onUnavailableRewardVideo().Call();
    }
}

// Not a pure read: it sets the consent state to 3 and logs the state before and after.
void AdManager::GetData() {
    Platform::Ads::AdSdk* plugin = sdk();
    if (plugin == nullptr)
        return;
    DebugEmpty::Log("GetConsentState : " + std::to_string(plugin->GetConsentState()));
    DebugEmpty::Log("GetPrivacyPolicyURL : " + plugin->GetPrivacyPolicyURL());
    plugin->SetConsentState(3);
    DebugEmpty::Log("GetConsentState : " + std::to_string(plugin->GetConsentState()));
}

} // namespace Tolvan
