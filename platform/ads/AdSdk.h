#pragma once
// The advertising SDK and its mediation plug-in as the ad manager uses them: consent, a banner,
// interstitials and rewarded videos, each answered later through a listener. Every listener call
// arrives on the SDK's own thread, never on the caller's; requests may be made from any thread.

#include <string>
#include <vector>

namespace Platform::Ads {

// Where the banner strip sits on the screen.
enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

// A banner's largest size, in screen points.
struct AdSize {
    int width = 320;
    int height = 50;
};

// Consent states of the mediation plug-in, as its state reads and writes pass them.
enum ConsentState : int {
    CONSENT_UNKNOWN = 0,  // not asked, or the dialog was dismissed without an answer
    CONSENT_AGREED = 1,   // personalised ads
    CONSENT_DECLINED = 2, // ads without personal data
};

// What the SDK tells. Called on the SDK's thread, one call at a time; implementations only set
// flags, log or queue. Each call names the ad unit it is about.
class AdSdkListener {
public:
    virtual ~AdSdkListener() = default;
    // The consent flow has finished; `state` is the consent state as text ("AGREED", "DECLINED",
    // "UNKNOWN").
    virtual void OnConsentCompleted(const std::string& state) = 0;
    // A banner is showing; `height` in screen points.
    virtual void OnBannerLoaded(const std::string& unit, float height) = 0;
    virtual void OnBannerFailed(const std::string& unit, const std::string& error) = 0;
    virtual void OnInterstitialLoaded(const std::string& unit) = 0;
    virtual void OnInterstitialFailed(const std::string& unit, const std::string& error) = 0;
    // The full-screen interstitial page was closed.
    virtual void OnInterstitialDismissed(const std::string& unit) = 0;
    virtual void OnInterstitialClicked(const std::string& unit) = 0;
    virtual void OnRewardedLoaded(const std::string& unit) = 0;
    virtual void OnRewardedFailed(const std::string& unit, const std::string& error) = 0;
    // The video was watched to its end: the reward is earned. Comes before or after the close.
    virtual void OnRewardedEarned(const std::string& unit) = 0;
    virtual void OnRewardedClosed(const std::string& unit) = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    // The one listener of every answer; nullptr stops them. Returns once no call of the previous
    // listener is running (so the old one may be freed), unless called from inside a listener call.
    virtual void SetListener(AdSdkListener* listener) = 0;

    // Mediation plug-in: starts the consent flow for `unit` with the plug-in's own dialog
    // (`debugState` 0 for release behaviour), or with a consent state fixed by the caller. Either
    // answers OnConsentCompleted once; later calls are ignored.
    virtual void InitializeWithConsentDialog(const std::string& unit, int debugState) = 0;
    virtual void InitializeWithConsentState(const std::string& unit, int state) = 0;
    virtual int GetConsentState() const = 0;
    virtual void SetConsentState(int state) = 0;
    virtual std::string GetPrivacyPolicyURL() const = 0;

    // Banner: makes requests for these units work, requests a banner (answers loaded or failed)
    // and removes it.
    virtual void LoadBannerPluginsForAdUnits(const std::vector<std::string>& units) = 0;
    virtual void RequestBanner(const std::string& unit, BannerPosition position, AdSize maxSize,
                               const std::string& keywords, const std::string& userData) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    // Interstitial: makes requests for these units work, requests one (loaded or failed) and shows
    // a loaded one full screen (dismissed when closed; failed when none was loaded).
    virtual void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& units) = 0;
    virtual void RequestInterstitial(const std::string& unit, const std::string& keywords,
                                     const std::string& userData) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    // Rewarded video: as the interstitial; a shown video answers earned (when watched to its end)
    // and closed, in either order.
    virtual void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) = 0;
    virtual void RequestRewardedVideo(const std::string& unit) = 0;
    virtual void ShowRewardedVideo(const std::string& unit) = 0;
};

// True for an ad-unit identifier of exactly 32 hexadecimal digits.
bool IsValidAdUnit(const std::string& unit);

} // namespace Platform::Ads
