/*
 * Exercises the local ad SDK through its public calls: consent, plug-in loading, then requesting,
 * showing and closing banners, interstitials and videos. Answers arrive on another thread and are
 * collected by a recorder as plain text lines, so a test compares the whole ordered history at
 * once. Calls that change the page or banner are checked through a screen snapshot. Since answers
 * are asynchronous, a test waits for the SDK to go idle before it reads the recorded lines. The
 * consent file is the state that carries over from one SDK instance to the next within a test.
 */
#include "platform/ads/LocalAdSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Platform::Ads;

// Mixed upper and lower case on purpose, as both count as hex digits. The same unit serves
// banners, interstitials and videos.
const std::string kUnit = "0123456789abcdef0123456789ABCDEF";

// Writes down every answer and the thread it came on.
class Recorder final : public AdSdkListener {
public:
    // Returns a copy made under the lock, so the caller can compare it while further answers
    // arrive.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    bool AllOffThread(std::thread::id main) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::thread::id id : m_threads)
            if (id == main)
                return false;
        // No answers at all counts as a failure, otherwise a silent SDK would pass the thread
        // check.
        return !m_threads.empty();
    }
    void OnConsentCompleted(const std::string& state) override { Note("consent " + state); }
    void OnBannerLoaded(const std::string&, float height) override {
        Note("banner loaded " + std::to_string(static_cast<int>(height)));
    }
    void OnBannerFailed(const std::string&, const std::string& error) override { Note("banner failed " + error); }
    void OnInterstitialLoaded(const std::string&) override { Note("interstitial loaded"); }
    void OnInterstitialFailed(const std::string&, const std::string& error) override {
        Note("interstitial failed " + error);
    }
    void OnInterstitialDismissed(const std::string&) override { Note("interstitial dismissed"); }
    void OnInterstitialClicked(const std::string&) override { Note("interstitial clicked"); }
    void OnRewardedLoaded(const std::string&) override { Note("video loaded"); }
    void OnRewardedFailed(const std::string&, const std::string& error) override { Note("video failed " + error); }
    void OnRewardedEarned(const std::string&) override { Note("video earned"); }
    void OnRewardedClosed(const std::string&) override { Note("video closed"); }

private:
    // Runs on whichever thread delivers the answer. Line and thread id are added under one lock,
    // so the two lists stay the same length.
    void Note(std::string line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(std::move(line));
        m_threads.push_back(std::this_thread::get_id());
    }
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::vector<std::thread::id> m_threads;
};

class LocalAdSdkThreadSafe : public ::testing::Test {
protected:
    // A test-mode SDK with the page timings given, listening, consent forced, plug-ins loaded.
    void Start(double closeDelay = 0.0, double videoSeconds = 0.0) {
        LocalAdSdkDesc desc;
        desc.testMode = true;
        desc.interstitialCloseDelay = closeDelay;
        desc.rewardedSeconds = videoSeconds;
        desc.consentFile = m_consentFile;
        // Calling this twice in a test acts as a restart: the new SDK is built first, then the
        // assignment destroys the old one. The consent file and the recorder are kept, so answers
        // from both runs end up in one list.
        sdk = std::make_unique<LocalAdSdk>(desc);
        sdk->SetListener(&recorder);
    }
    void StartReady(double closeDelay = 0.0, double videoSeconds = 0.0) {
        Start(closeDelay, videoSeconds);
        sdk->InitializeWithConsentState(kUnit, CONSENT_AGREED);
        sdk->LoadBannerPluginsForAdUnits({kUnit});
        sdk->LoadInterstitialPluginsForAdUnits({kUnit});
        sdk->LoadRewardedVideoPluginsForAdUnits({kUnit});
        // Waiting here puts "consent AGREED" in the recorder before the test's own calls, which is
        // why the expected lists begin with it.
        sdk->WaitIdle();
    }
    void TearDown() override {
        // The SDK goes before its consent file, so it cannot write the file again after the
        // removal.
        sdk.reset();
        std::filesystem::remove(m_consentFile);
    }

    // The process id in the name keeps test programs running side by side from sharing an answer.
    std::filesystem::path m_consentFile =
        std::filesystem::temp_directory_path() / ("zibber_consent_" + std::to_string(::getpid()) + ".txt");
    // Declared before the SDK and so destroyed after it; the listener outlives whatever may still
    // call it.
    Recorder recorder;
    std::unique_ptr<LocalAdSdk> sdk;
};

TEST(AdUnit, OnlyThirtyTwoHexDigitsAreAUnit) {
    const struct {
        std::string unit;
        bool valid;
    } cases[] = {
        {kUnit, true},
        {"00000000000000000000000000000000", true},
        {"0123456789abcdef0123456789abcde", false},   // 31 digits
        {"0123456789abcdef0123456789abcdef0", false}, // 33
        {"0123456789abcdef0123456789abcdeg", false},  // not hex
        {"0123456789abcdef-123456789abcdef", false},
        {"", false},
    };
    // The hyphen and 'g' cases are exactly 32 characters long, so only the check of each character
    // can refuse them, while the 31 and 33 digit cases test the length alone.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidAdUnit(c.unit), c.valid) << c.unit;
}

TEST_F(LocalAdSdkThreadSafe, ConsentDialogShowsUntilAnsweredAndTheAnswerIsKept) {
    Start();
    sdk->InitializeWithConsentDialog(kUnit, 0);
    sdk->WaitIdle();
    EXPECT_TRUE(sdk->Screen().consentDialog);
    EXPECT_EQ(sdk->Screen().privacyPolicyUrl, sdk->GetPrivacyPolicyURL());
    EXPECT_TRUE(recorder.Lines().empty()) << "nothing completes before the player answers";

    sdk->AnswerConsent(false);
    sdk->WaitIdle();
    EXPECT_FALSE(sdk->Screen().consentDialog);
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"consent DECLINED"});
    EXPECT_TRUE(recorder.AllOffThread(std::this_thread::get_id()));

    // The next start remembers the answer and asks nothing.
    Recorder second;
    Start();
    sdk->SetListener(&second);
    sdk->InitializeWithConsentDialog(kUnit, 0);
    sdk->WaitIdle();
    EXPECT_FALSE(sdk->Screen().consentDialog);
    EXPECT_EQ(second.Lines(), std::vector<std::string>{"consent DECLINED"});
    // The second recorder is a local and dies at the end of this test, before TearDown destroys
    // the SDK, so it must be detached first.
    sdk->SetListener(nullptr);
}

TEST_F(LocalAdSdkThreadSafe, DismissedConsentCompletesUnknownAndIsAskedAgain) {
    Start();
    sdk->InitializeWithConsentDialog(kUnit, 0);
    sdk->DismissConsent();
    sdk->WaitIdle();
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"consent UNKNOWN"});

    // A dismissal reports UNKNOWN but is not remembered as an answer, so a restart on the same
    // consent file shows the dialog again.
    Start();
    sdk->InitializeWithConsentDialog(kUnit, 0);
    sdk->WaitIdle();
    EXPECT_TRUE(sdk->Screen().consentDialog);
}

TEST_F(LocalAdSdkThreadSafe, MalformedUnitStartsNothingAndIsRefused) {
    Start();
    sdk->InitializeWithConsentState("not-a-unit", CONSENT_AGREED);
    sdk->RequestInterstitial("not-a-unit", {}, {});
    sdk->WaitIdle();
    // The malformed initialisation leaves no line at all, not even a consent one; only the request
    // answers, with a failure.
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"interstitial failed invalid ad unit"});
}

TEST_F(LocalAdSdkThreadSafe, RequestsNeedTheirPlugInAndCanFail) {
    Start();
    sdk->InitializeWithConsentState(kUnit, CONSENT_AGREED);
    sdk->RequestInterstitial(kUnit, {}, {}); // no plug-in for the unit yet
    sdk->LoadInterstitialPluginsForAdUnits({kUnit});
    // Set after the first request, which fails for its missing plug-in. The single forced failure
    // therefore falls on the second request, and the third one loads.
    sdk->FailNextRequests(1);
    sdk->RequestInterstitial(kUnit, {}, {});
    sdk->RequestInterstitial(kUnit, {}, {});
    sdk->WaitIdle();
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"consent AGREED",
                                                          "interstitial failed no plug-in loaded for the ad unit",
                                                          "interstitial failed no fill", "interstitial loaded"}));
}

TEST_F(LocalAdSdkThreadSafe, InterstitialClosesOnlyOnceItsCloseButtonShows) {
    // With a 60 second delay the close button cannot appear while the test runs.
    StartReady(60.0);
    sdk->ShowInterstitial(kUnit); // nothing loaded
    sdk->RequestInterstitial(kUnit, {}, {});
    sdk->WaitIdle();
    sdk->ShowInterstitial(kUnit);
    // The page is up as soon as the show call returns, so no wait is needed before the snapshot.
    AdScreen screen = sdk->Screen();
    EXPECT_EQ(screen.page, AdPage::Interstitial);
    EXPECT_FALSE(screen.closeButton);
    // Leaves a second of slack for the time that passes between showing and reading.
    EXPECT_GT(screen.secondsLeft, 59.0);
    sdk->PressAd();
    sdk->PressClose(); // too early: ignored
    sdk->WaitIdle();
    EXPECT_EQ(sdk->Screen().page, AdPage::Interstitial);
    // The click is reported, yet there is no dismissed line: neither the press on the ad nor the
    // early close took the page down.
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"consent AGREED", "interstitial failed not loaded",
                                                          "interstitial loaded", "interstitial clicked"}));
}

TEST_F(LocalAdSdkThreadSafe, VideoRewardsOnlyWhenWatchedToTheEnd) {
    StartReady(0.0, 60.0);
    sdk->ShowRewardedVideo(kUnit); // none loaded: fails and closes, so a waiting button is freed
    sdk->RequestRewardedVideo(kUnit);
    sdk->WaitIdle();
    sdk->ShowRewardedVideo(kUnit);
    EXPECT_TRUE(sdk->Screen().closeButton) << "a video may be skipped";
    // Closing a 60 second video at once reports it closed without an earned line, so a skip gives
    // no reward.
    sdk->PressClose();
    sdk->WaitIdle();
    EXPECT_EQ(sdk->Screen().page, AdPage::None);

    Start(0.0, 0.0); // a video that ends at once
    sdk->InitializeWithConsentState(kUnit, CONSENT_AGREED);
    sdk->LoadRewardedVideoPluginsForAdUnits({kUnit});
    sdk->RequestRewardedVideo(kUnit);
    sdk->WaitIdle();
    sdk->ShowRewardedVideo(kUnit);
    // Lets the zero-length video reach its end, so the reward is recorded before the close.
    sdk->WaitIdle();
    EXPECT_TRUE(sdk->Screen().rewardEarned);
    sdk->PressClose();
    sdk->WaitIdle();
    // One recorder hears both runs, hence two consent lines. The first "video closed" belongs to
    // the show with nothing loaded, the second to the skipped video.
    EXPECT_EQ(recorder.Lines(),
              (std::vector<std::string>{"consent AGREED", "video failed not loaded", "video closed", "video loaded",
                                        "video closed", "consent AGREED",
                                        "video loaded", "video earned", "video closed"}));
}

TEST_F(LocalAdSdkThreadSafe, BannerShowsAtItsPositionAndALateAnswerForAReplacedOneIsDropped) {
    StartReady();
    sdk->RequestBanner(kUnit, BannerPosition::TopCenter, AdSize{320, 90}, {}, {});
    sdk->WaitIdle();
    AdScreen screen = sdk->Screen();
    EXPECT_TRUE(screen.banner);
    EXPECT_EQ(screen.bannerPosition, BannerPosition::TopCenter);
    // The request asked for a height of 90 and the banner is held to 50.
    EXPECT_EQ(screen.bannerSize.height, 50) << "no taller than the SDK's strip";
    sdk->DestroyBanner(kUnit);
    EXPECT_FALSE(sdk->Screen().banner);

    // A real delay, so the removal comes before the answer.
    LocalAdSdkDesc slow;
    slow.loadDelay = 0.05;
    // With failures ruled out, a missing banner at the end can only come from the removal.
    slow.failChance = 0.0;
    LocalAdSdk late(slow);
    late.InitializeWithConsentState(kUnit, CONSENT_AGREED);
    late.LoadBannerPluginsForAdUnits({kUnit});
    late.RequestBanner(kUnit, BannerPosition::BottomCenter, AdSize{}, {}, {});
    late.DestroyBanner(kUnit);
    // 120 ms outlasts the 50 ms load delay, so the late answer has had its chance to bring the
    // banner back.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    late.WaitIdle();
    EXPECT_FALSE(late.Screen().banner);
}

} // namespace
