/*
 * Plays the part of an ad network in memory: public calls check and change the state under m_lock,
 * then post their outcome to m_worker. A posted task that changes state takes m_lock again,
 * releases it, and only then calls the listener under m_listenerLock, so a listener can call back
 * into the SDK. Requests are refused until an initialize call has been accepted and the unit's
 * plug-in is loaded. Generation and serial numbers let late tasks see that their banner or video
 * is gone. ReadScreen copies out what should be drawn, and the press and consent calls bring the
 * player's input back.
 */
#include "platform/ads/LocalAdSdk.h"

#include "platform/storage/DurableWrites.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace Platform::Ads {

namespace {

// Any state other than agreed or declined reads as UNKNOWN, including values outside the known
// ones.
const char* ConsentText(int state) {
    switch (state) {
    case CONSENT_AGREED:
        return "AGREED";
    case CONSENT_DECLINED:
        return "DECLINED";
    default:
        return "UNKNOWN";
    }
}

std::uint32_t SeedOf(std::uint32_t seed) {
    // Only the low 32 bits of the clock's count are kept. A nonzero seed repeats the same draws
    // from start to start.
    return seed != 0 ? seed : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

// The seed is read from m_desc, not from the moved desc; this relies on m_desc being declared
// before m_random.
LocalAdSdk::LocalAdSdk(LocalAdSdkDesc desc) : m_desc(std::move(desc)), m_random(SeedOf(m_desc.seed)) {}

LocalAdSdk::~LocalAdSdk() = default;

// The listener is looked up when the task runs, not when it is posted: one set in the meantime
// gets the answer, and with none set the answer is lost. Posting under m_lock is fine because the
// worker holds no lock of its own while it runs a task.
template <class F> void LocalAdSdk::Answer(double delay, F call) {
    m_worker.Post(delay, [this, call = std::move(call)] {
        std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
        if (m_listener != nullptr)
            call(*m_listener);
    });
}

void LocalAdSdk::SetListener(AdSdkListener* listener) {
    // Waits for a listener call in progress on another thread, so once this returns the former
    // listener is not called again. The mutex is recursive so that a listener can replace or
    // remove itself from inside its own call.
    std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
    m_listener = listener;
}

void LocalAdSdk::InitializeWithConsentDialog(const std::string& unit, int) {
    int remembered = CONSENT_UNKNOWN;
    if (!m_desc.consentFile.empty()) {
        std::ifstream in(m_desc.consentFile);
        int stored = CONSENT_UNKNOWN;
        // A missing file, unreadable text or any other number leaves the state unknown, which
        // leads to the dialog.
        if (in >> stored && (stored == CONSENT_AGREED || stored == CONSENT_DECLINED))
            remembered = stored;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // The first call with a valid unit wins. A later call or an invalid unit does nothing and
    // gives the listener no answer.
    if (m_initialized || !IsValidAdUnit(unit))
        return;
    m_initialized = true;
    if (remembered != CONSENT_UNKNOWN)
        CompleteConsent(remembered, Delay(m_desc.consentDelay));
    else
        m_consentDialog = true;
}

// Takes the state from the caller: no dialog opens, and the consent file is neither read nor
// written.
void LocalAdSdk::InitializeWithConsentState(const std::string& unit, int state) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_initialized || !IsValidAdUnit(unit))
        return;
    m_initialized = true;
    CompleteConsent(state, Delay(m_desc.consentDelay));
}

void LocalAdSdk::CompleteConsent(int state, double delay) {
    // The state changes at once while the listener hears of it after the delay, so GetConsentState
    // can be ahead of OnConsentCompleted.
    m_consentState = state;
    m_consentDialog = false;
    const std::string text = ConsentText(state);
    Answer(delay, [text](AdSdkListener& listener) { listener.OnConsentCompleted(text); });
}

int LocalAdSdk::GetConsentState() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_consentState;
}

void LocalAdSdk::SetConsentState(int state) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Changes the state in memory only; the listener is not told and the file is not written.
    m_consentState = state;
}

std::string LocalAdSdk::GetPrivacyPolicyURL() const { return m_desc.privacyPolicyUrl; }

void LocalAdSdk::AnswerConsent(bool agree) {
    const int state = agree ? CONSENT_AGREED : CONSENT_DECLINED;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only an open dialog takes an answer. CompleteConsent closes it, so a second press
        // returns here and does not rewrite the file.
        if (!m_consentDialog)
            return;
        CompleteConsent(state, Delay(m_desc.consentDelay));
    }
    // Written after m_lock is released, so slow storage does not hold up the game's other calls.
    // WriteConsent needs no lock for the description it reads, which is const.
    WriteConsent(state);
}

void LocalAdSdk::DismissConsent() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_consentDialog)
        CompleteConsent(CONSENT_UNKNOWN, Delay(m_desc.consentDelay)); // non-personalised; asked again next start
}

void LocalAdSdk::WriteConsent(int state) const {
    if (m_desc.consentFile.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(m_desc.consentFile.parent_path(), ignored);
    {
        std::ofstream out(m_desc.consentFile, std::ios::trunc);
        // Stores the number of the state, the form InitializeWithConsentDialog reads back.
        out << state << '\n';
    }
    DurableWrites::Flush(); // the page keeps the answer only once copied out of memory
}

void LocalAdSdk::LoadBannerPluginsForAdUnits(const std::vector<std::string>& units) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Units add up over calls and duplicates collapse in the set. Each kind has its own set, so a
    // unit loaded for banners is still refused for interstitials.
    m_plugins[Kind::Banner].insert(units.begin(), units.end());
}

void LocalAdSdk::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& units) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_plugins[Kind::Interstitial].insert(units.begin(), units.end());
}

void LocalAdSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_plugins[Kind::Rewarded].insert(units.begin(), units.end());
}

bool LocalAdSdk::DrawFailure() {
    // Ordered failures come before the test mode check, so they work there too, and they use no
    // random draw.
    if (m_failNext > 0) {
        --m_failNext;
        return true;
    }
    if (m_desc.testMode || m_desc.failChance <= 0.0)
        return false;
    // The draw lies in [0, 1): with a chance of 0.15 a draw of 0.10 fails and 0.20 passes, and a
    // chance of 1 fails every time.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < m_desc.failChance;
}

// Returns true with the reason in error, or false with error untouched. The failure draw comes
// last, so a request refused for its unit, initialization or plug-in does not use up one of the
// failures set by FailNextRequests.
bool LocalAdSdk::RefuseRequest(Kind kind, const std::string& unit, std::string& error) {
    if (!IsValidAdUnit(unit))
        error = "invalid ad unit";
    else if (!m_initialized)
        error = "not initialized";
    else if (m_plugins[kind].count(unit) == 0)
        error = "no plug-in loaded for the ad unit";
    else if (DrawFailure())
        error = "no fill";
    else
        return false;
    return true;
}

void LocalAdSdk::FailNextRequests(int count) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Replaces the count left from an earlier call instead of adding to it; a negative count
    // becomes 0. Retries posted by the SDK count as requests too.
    m_failNext = std::max(0, count);
}

void LocalAdSdk::RequestBanner(const std::string& unit, BannerPosition position, AdSize maxSize, const std::string&,
                               const std::string&) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Moves even when the request is then refused, so an older load or retry still waiting is
    // dropped. A refusal leaves a strip already on show in place.
    const std::uint64_t generation = ++m_bannerGeneration;
    std::string error;
    if (RefuseRequest(Kind::Banner, unit, error)) {
        Answer(Delay(m_desc.loadDelay), [unit, error](AdSdkListener& l) { l.OnBannerFailed(unit, error); });
        // Like a network's banner, one without fill asks again later unless it was replaced.
        if (error == "no fill" && !m_desc.testMode && m_desc.retryDelay > 0.0)
            m_worker.Post(m_desc.retryDelay, [=, this] {
                bool current = false;
                {
                    std::lock_guard<std::mutex> inner(m_lock);
                    // Read in a scope of its own because RequestBanner locks m_lock again, and
                    // that mutex is not recursive.
                    current = generation == m_bannerGeneration;
                }
                if (current)
                    RequestBanner(unit, position, maxSize, {}, {});
            });
        return;
    }
    // With the default height of 50, a maximum of 728 by 90 gives 320 by 50, and a maximum of 300
    // by 40 stays 300 by 40.
    const AdSize size{std::min(maxSize.width, 320), std::min(maxSize.height, static_cast<int>(m_desc.bannerHeight))};
    // The strip appears when the answer is given, unless the banner was replaced or removed by then.
    m_worker.Post(Delay(m_desc.loadDelay), [this, unit, position, size, generation] {
        {
            std::lock_guard<std::mutex> inner(m_lock);
            if (generation != m_bannerGeneration)
                return;
            m_banner = true;
            m_bannerUnit = unit;
            m_bannerPosition = position;
            m_bannerSize = size;
        }
        // m_lock is already released here; holding it would deadlock a listener that requests or
        // removes a banner from this call.
        std::lock_guard<std::recursive_mutex> listenerGuard(m_listenerLock);
        if (m_listener != nullptr)
            m_listener->OnBannerLoaded(unit, static_cast<float>(size.height));
    });
}

void LocalAdSdk::DestroyBanner(const std::string& unit) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Turns back a load or retry that is still waiting, which would otherwise bring the strip back
    // after its removal.
    ++m_bannerGeneration;
    if (m_bannerUnit == unit)
        m_banner = false;
}

void LocalAdSdk::RequestInterstitial(const std::string& unit, const std::string&, const std::string&) {
    RequestFullScreen(Kind::Interstitial, unit, m_loadedInterstitials, &AdSdkListener::OnInterstitialLoaded,
                      &AdSdkListener::OnInterstitialFailed);
}

void LocalAdSdk::RequestRewardedVideo(const std::string& unit) {
    RequestFullScreen(Kind::Rewarded, unit, m_loadedVideos, &AdSdkListener::OnRewardedLoaded,
                      &AdSdkListener::OnRewardedFailed);
}

// The member pointers choose which pair of listener calls gives the answer, so interstitials and
// videos share one path.
void LocalAdSdk::RequestFullScreen(Kind kind, const std::string& unit, std::set<std::string>& loaded,
                                   LoadedCall onLoaded, FailedCall onFailed) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string error;
    if (RefuseRequest(kind, unit, error)) {
        // A refused request also forgets an ad loaded earlier for the unit, so showing it now
        // fails as not loaded.
        loaded.erase(unit);
        Answer(Delay(m_desc.loadDelay), [unit, error, onFailed](AdSdkListener& l) { (l.*onFailed)(unit, error); });
        // A video without fill is asked for again later, as a network keeps trying to fill it.
        if (kind == Kind::Rewarded && error == "no fill" && !m_desc.testMode && m_desc.retryDelay > 0.0)
            m_worker.Post(m_desc.retryDelay, [this, unit] { RequestRewardedVideo(unit); });
        return;
    }
    // Ready from the moment the answer is given.
    m_worker.Post(Delay(m_desc.loadDelay), [this, unit, &loaded, onLoaded] {
        {
            std::lock_guard<std::mutex> inner(m_lock);
            loaded.insert(unit);
        }
        std::lock_guard<std::recursive_mutex> listenerGuard(m_listenerLock);
        if (m_listener != nullptr)
            (m_listener->*onLoaded)(unit);
    });
}

void LocalAdSdk::ShowInterstitial(const std::string& unit) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The order matters: while a page is on show the erase is not reached, so the loaded ad is
    // kept for later. Otherwise the erase uses it up, and each showing needs a new request.
    if (m_page != AdPage::None || m_loadedInterstitials.erase(unit) == 0) {
        const std::string error = m_page != AdPage::None ? "another ad is showing" : "not loaded";
        Answer(0.0, [unit, error](AdSdkListener& l) { l.OnInterstitialFailed(unit, error); });
        return;
    }
    m_page = AdPage::Interstitial;
    m_pageUnit = unit;
    m_pageShown = Clock::now();
    ++m_pageSerial;
}

void LocalAdSdk::ShowRewardedVideo(const std::string& unit) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_page != AdPage::None || m_loadedVideos.erase(unit) == 0) {
        // A video that cannot play closes at once without reward, so whoever waits for it is freed.
        const std::string error = m_page != AdPage::None ? "another ad is showing" : "not loaded";
        Answer(0.0, [unit, error](AdSdkListener& l) {
            l.OnRewardedFailed(unit, error);
            l.OnRewardedClosed(unit);
        });
        return;
    }
    m_page = AdPage::RewardedVideo;
    m_pageUnit = unit;
    m_pageShown = Clock::now();
    m_rewardEarned = false;
    const std::uint64_t serial = ++m_pageSerial;
    // Watched to the end: the reward, unless this showing was closed before.
    m_worker.Post(m_desc.rewardedSeconds, [this, unit, serial] {
        {
            std::lock_guard<std::mutex> inner(m_lock);
            // Both checks are needed: the page check catches a video closed with nothing after it,
            // the serial one closed and followed by another video.
            if (m_pageSerial != serial || m_page != AdPage::RewardedVideo)
                return;
            m_rewardEarned = true;
        }
        std::lock_guard<std::recursive_mutex> listenerGuard(m_listenerLock);
        if (m_listener != nullptr)
            m_listener->OnRewardedEarned(unit);
    });
}

double LocalAdSdk::PageSeconds() const {
    return std::chrono::duration<double>(Clock::now() - m_pageShown).count();
}

void LocalAdSdk::PressClose() {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string unit = m_pageUnit;
    if (m_page == AdPage::Interstitial) {
        // A press before the close button shows is ignored. With a delay of 3 seconds, a press at
        // 2.9 does nothing and one at 3.0 closes.
        if (PageSeconds() < m_desc.interstitialCloseDelay)
            return;
        m_page = AdPage::None;
        Answer(0.0, [unit](AdSdkListener& l) { l.OnInterstitialDismissed(unit); });
    } else if (m_page == AdPage::RewardedVideo) {
        m_page = AdPage::None;
        // Tasks run one after another, so when the reward was earned first, OnRewardedEarned
        // finishes before OnRewardedClosed is given.
        Answer(0.0, [unit](AdSdkListener& l) { l.OnRewardedClosed(unit); });
    }
}

void LocalAdSdk::PressAd() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_page != AdPage::Interstitial)
        return;
    const std::string unit = m_pageUnit;
    // A click leaves the page open and counts even before the close button shows; PressClose is
    // still needed to end the showing.
    Answer(0.0, [unit](AdSdkListener& l) { l.OnInterstitialClicked(unit); });
}

void LocalAdSdk::ReadScreen(AdScreen& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    out.consentDialog = m_consentDialog;
    out.privacyPolicyUrl = m_desc.privacyPolicyUrl;
    out.banner = m_banner;
    out.bannerPosition = m_bannerPosition;
    out.bannerSize = m_bannerSize;
    out.page = m_page;
    out.secondsLeft = 0.0;
    out.closeButton = false;
    out.rewardEarned = false;
    if (m_page == AdPage::Interstitial) {
        // With a delay of 3 seconds, a page shown 1.2 seconds ago has 1.8 left and no close button
        // yet.
        out.secondsLeft = std::max(0.0, m_desc.interstitialCloseDelay - PageSeconds());
        out.closeButton = out.secondsLeft <= 0.0;
    } else if (m_page == AdPage::RewardedVideo) {
        out.rewardEarned = m_rewardEarned;
        // The countdown can reach 0 shortly before the worker marks the reward, so rewardEarned is
        // what tells that it was given.
        out.secondsLeft = m_rewardEarned ? 0.0 : std::max(0.0, m_desc.rewardedSeconds - PageSeconds());
        out.closeButton = true; // closing before the end forfeits the reward
    }
}

} // namespace Platform::Ads
