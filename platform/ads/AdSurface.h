#pragma once
// What the local ad SDK shows over the game, as data, and the player's answers to it. The SDK
// decides what is on screen; a painter above the platform layer draws it and passes the taps
// back. Any thread.

#include "platform/ads/AdSdk.h"

#include <string>

namespace Platform::Ads {

// The full-screen page on show, if any.
enum class AdPage { None, Interstitial, RewardedVideo };

// A snapshot of the SDK's screen. Sizes in screen points, times in seconds.
struct AdScreen {
    bool consentDialog = false;   // the consent question covers the game
    std::string privacyPolicyUrl; // shown with the question
    bool banner = false;          // a banner strip is showing
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    AdSize bannerSize;
    AdPage page = AdPage::None;
    double secondsLeft = 0.0;     // interstitial: until its close button; video: until the reward
    bool closeButton = false;     // the page can be closed now
    bool rewardEarned = false;    // the video on show has been watched to its end
};

class AdSurface {
public:
    virtual ~AdSurface() = default;
    // Fills `out` with the screen as it is now; its texts keep their storage, so a caller that
    // reuses one snapshot allocates nothing once the texts have been seen.
    virtual void ReadScreen(AdScreen& out) const = 0;
    // The same into a new snapshot.
    AdScreen Screen() const {
        AdScreen screen;
        ReadScreen(screen);
        return screen;
    }
    // The consent question answered (agree or decline), or put away without an answer.
    virtual void AnswerConsent(bool agree) = 0;
    virtual void DismissConsent() = 0;
    // The page's close button; ignored while it is not shown. A video closed before its end
    // earns nothing.
    virtual void PressClose() = 0;
    // A tap on the advertisement itself.
    virtual void PressAd() = 0;
};

} // namespace Platform::Ads
