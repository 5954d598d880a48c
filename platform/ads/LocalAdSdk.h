#pragma once
// The ad SDK and mediation plug-in we ship in place of a real network: it asks for consent in a
// dialog it shows over the game, serves a banner strip, interstitial pages whose close button
// shows after a few seconds, and rewarded videos that reward only when watched to their end.
// Requests answer after a delay, succeed or fail, and every answer arrives on the SDK's own
// worker thread, as a real SDK's do. A test mode answers at once and never fails unless told to.

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSurface.h"
#include "platform/ads/AdWorker.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Platform::Ads {

// Definition record of the local SDK, with its defaults. Seconds and screen points.
struct LocalAdSdkDesc {
    // Answers with no delay and no chance failure (only FailNextRequests fails one).
    bool testMode = false;
    double loadDelay = 1.0;              // a request's answer
    double consentDelay = 0.3;           // from the consent answer to its completion
    double failChance = 0.15;            // share of requests that fail (no fill)
    std::uint32_t seed = 0;              // of the failure draw; 0 takes one from the clock
    double interstitialCloseDelay = 3.0; // until an interstitial's close button shows
    double rewardedSeconds = 5.0;        // length of a rewarded video
    float bannerHeight = 50.0f;          // at most the requested maximum
    double retryDelay = 20.0;      // a banner or video without fill asks again (not in test mode)
    std::string privacyPolicyUrl = "https://zibber.example/privacy";
    // Where the consent answer is kept between starts (a dismissed question is not kept, so it
    // is asked again); empty keeps nothing.
    std::filesystem::path consentFile;
};

class LocalAdSdk final : public AdSdk, public AdSurface {
public:
    explicit LocalAdSdk(LocalAdSdkDesc desc = {});
    // Stops the worker; answers not yet given are dropped.
    ~LocalAdSdk() override;

    // AdSdk.
    void SetListener(AdSdkListener* listener) override;
    void InitializeWithConsentDialog(const std::string& unit, int debugState) override;
    void InitializeWithConsentState(const std::string& unit, int state) override;
    int GetConsentState() const override;
    void SetConsentState(int state) override;
    std::string GetPrivacyPolicyURL() const override;
    void LoadBannerPluginsForAdUnits(const std::vector<std::string>& units) override;
    void RequestBanner(const std::string& unit, BannerPosition position, AdSize maxSize, const std::string& keywords,
                       const std::string& userData) override;
    void DestroyBanner(const std::string& unit) override;
    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& units) override;
    void RequestInterstitial(const std::string& unit, const std::string& keywords,
                             const std::string& userData) override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) override;
    void RequestRewardedVideo(const std::string& unit) override;
    void ShowRewardedVideo(const std::string& unit) override;

    // AdSurface.
    void ReadScreen(AdScreen& out) const override;
    void AnswerConsent(bool agree) override;
    void DismissConsent() override;
    void PressClose() override;
    void PressAd() override;

    // The next `count` banner, interstitial or video requests fail ("no fill"). Any thread.
    void FailNextRequests(int count);
    // Waits until every answer due by now has been given. Not from a listener call.
    void WaitIdle() { m_worker.WaitIdle(); }

private:
    enum class Kind { Banner, Interstitial, Rewarded };
    using Clock = std::chrono::steady_clock;

    // Runs `call` on the listener, if any, on the worker after `delay` seconds.
    template <class F> void Answer(double delay, F call);
    void CompleteConsent(int state, double delay);            // under m_lock
    bool RefuseRequest(Kind kind, const std::string& unit, std::string& error); // under m_lock
    bool DrawFailure();                                       // under m_lock
    using LoadedCall = void (AdSdkListener::*)(const std::string&);
    using FailedCall = void (AdSdkListener::*)(const std::string&, const std::string&);
    // An interstitial or video request: answered loaded (and kept in `loaded`) or failed.
    void RequestFullScreen(Kind kind, const std::string& unit, std::set<std::string>& loaded, LoadedCall onLoaded,
                           FailedCall onFailed);
    double Delay(double seconds) const { return m_desc.testMode ? 0.0 : seconds; }
    double PageSeconds() const;                               // under m_lock
    void WriteConsent(int state) const;

    const LocalAdSdkDesc m_desc;

    mutable std::mutex m_lock;
    std::mt19937 m_random;
    int m_failNext = 0;
    bool m_initialized = false;
    int m_consentState = CONSENT_UNKNOWN;
    bool m_consentDialog = false;
    std::map<Kind, std::set<std::string>> m_plugins;
    // The banner on show; the generation moves with every request and removal, so a late answer
    // to a replaced request is dropped.
    bool m_banner = false;
    std::string m_bannerUnit;
    BannerPosition m_bannerPosition = BannerPosition::BottomCenter;
    AdSize m_bannerSize;
    std::uint64_t m_bannerGeneration = 0;
    std::set<std::string> m_loadedInterstitials;
    std::set<std::string> m_loadedVideos;
    // The full-screen page on show; the serial tells one showing from the next.
    AdPage m_page = AdPage::None;
    std::string m_pageUnit;
    Clock::time_point m_pageShown;
    std::uint64_t m_pageSerial = 0;
    bool m_rewardEarned = false;

    std::recursive_mutex m_listenerLock; // held through every listener call
    AdSdkListener* m_listener = nullptr;

    AdWorker m_worker; // last: stopped first, while the rest still stands
};

} // namespace Platform::Ads
