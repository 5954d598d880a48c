/*
 * Drives the ad manager through the play flow with a clock the test sets, mostly against the local
 * ad SDK. SDK answers arrive on another thread and set flags such as isInitialized there, while
 * handlers wait in a queue until a frame step on the main thread drains it. Tests therefore
 * alternate calls on the manager with Settle, or with WaitIdle and Step apart when the moment
 * between answer and drain matters. Manager settings must be in place before the first Step,
 * because that frame runs the start-up.
 */
#include "AdsFixture.h"
#include "ScriptedAdSdk.h"

#include "framework/ads/AdAnalytics.h"
#include "framework/events/EventEx.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using AdsTest::AdsFixture;
using Platform::Ads::AdPage;
using Tolvan::AdManager;
using Tolvan::EventEx::On;

// Interval tests share RunStart, and the network test uses status in place of the device's
// reachability.
class AdManagerThreadSafe : public AdsFixture {
protected:
    // A run start as the play manager makes it; the page it opens is closed again at once.
    bool RunStart() {
        const bool shown = AdManager::ShowInterstitialInterval(true);
        if (shown) {
            EXPECT_EQ(sdk->Screen().page, AdPage::Interstitial);
            sdk->PressClose();
        }
        // Settle runs whether or not a page was shown: it lets the SDK answer a request made by
        // this start, so the next start finds the result.
        Settle();
        return shown;
    }

    // The device's reachability, outliving the manager that observes it.
    Tolvan::EventEx::Value<int> status{2};
};

// With an interval of 3 the count goes 1, 2, and the third start brings it to 3, which shows the
// page and sets it back to 0. The second round of three proves that the reset count carries on in
// the same rhythm and that a new page was loaded meanwhile.
TEST_F(AdManagerThreadSafe, EveryThirdRunStartShowsAnInterstitial) {
    StartInitialized(3);
    ASSERT_TRUE(AdManager::isInitialized());
    ASSERT_TRUE(AdManager::isLoadedInterstitial());
    const struct {
        bool shown;
        int count;
    } starts[] = {{false, 1}, {false, 2}, {true, 0}, {false, 1}, {false, 2}, {true, 0}};
    int start = 1;
    for (const auto& expected : starts) {
        EXPECT_EQ(RunStart(), expected.shown) << "start " << start;
        EXPECT_EQ(AdManager::interstitialIntervalCount(), expected.count) << "start " << start;
        ++start;
    }
}

TEST_F(AdManagerThreadSafe, AnInterstitialNotReadyWhenDueShowsAtTheFirstStartThatHasOne) {
    StartInitialized(3);
    RunStart();
    RunStart();
    // This direct show leaves the interval count at 2, which is why start 3 below reads 3.
    AdManager::ShowInterstitial(); // the ready one is used up elsewhere
    sdk->PressClose();
    Settle();
    ASSERT_FALSE(AdManager::isLoadedInterstitial());

    // Called directly rather than through RunStart, so the count and the load can be checked on
    // either side of the Settle that answers the new request. A due start with nothing to show
    // keeps its count, so the debt is carried to the next start.
    EXPECT_FALSE(AdManager::ShowInterstitialInterval(true)) << "start 3: none ready";
    EXPECT_EQ(AdManager::interstitialIntervalCount(), 3);
    Settle();
    EXPECT_TRUE(AdManager::isLoadedInterstitial()) << "start 3 asked for a new one";
    EXPECT_TRUE(AdManager::ShowInterstitialInterval(true)) << "start 4: count 4 >= 3";
    EXPECT_EQ(AdManager::interstitialIntervalCount(), 0);
}

// Interval 1 makes each start due, so only the loading decides the answers. The first start asks
// and the request fails, the second finds nothing and asks again, and the third shows what that
// second request brought.
TEST_F(AdManagerThreadSafe, AFailedLoadIsAskedForAgainAtTheNextStart) {
    StartInitialized(1);
    AdManager::ShowInterstitial();
    sdk->PressClose();
    // Set before the first start so that the start's own request takes the single failure; closing
    // the page does not ask for a new one by itself.
    sdk->FailNextRequests(1);
    EXPECT_FALSE(RunStart());
    EXPECT_FALSE(AdManager::isLoadedInterstitial()) << "the request failed";
    EXPECT_FALSE(RunStart()) << "none ready: a new request";
    EXPECT_TRUE(RunStart());
}

// No consent is forced here, so the first frame opens the dialog and the manager stays
// uninitialised. Starts still count up to 5 while the maximum reads 0; once the answer sets it to
// 3, 5 >= 3 makes the very next start show.
TEST_F(AdManagerThreadSafe, StartsBeforeConsentCountAndTheFirstStartAfterShows) {
    MakeManager(3);
    Engine::Runtime::Step();
    ASSERT_TRUE(sdk->Screen().consentDialog);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(AdManager::ShowInterstitialInterval(true));
    EXPECT_EQ(AdManager::interstitialIntervalCount(), 5);
    EXPECT_EQ(AdManager::interstitialIntervalMax(), 0);

    sdk->AnswerConsent(true);
    Settle();
    ASSERT_TRUE(AdManager::isInitialized());
    EXPECT_EQ(AdManager::interstitialIntervalMax(), 3);
    EXPECT_TRUE(AdManager::ShowInterstitialInterval(true));
    EXPECT_EQ(AdManager::interstitialIntervalCount(), 0);
}

// Closing the dialog without an answer must not leave the game without ads: initialisation and the
// first load still follow.
TEST_F(AdManagerThreadSafe, DismissedConsentStillSetsUpTheAds) {
    MakeManager();
    Engine::Runtime::Step();
    sdk->DismissConsent();
    Settle();
    EXPECT_TRUE(AdManager::isInitialized());
    EXPECT_TRUE(AdManager::isLoadedInterstitial());
}

TEST_F(AdManagerThreadSafe, SdkEventsReachHandlersOnlyFromTheFrameStepOnTheMainThread) {
    // An SDK whose answers come when the test gives them, each from a thread of its own.
    auto scripted = std::make_shared<AdsTest::ScriptedAdSdk>();
    // Takes the place of the fixture's local SDK before the start-up frame, so the manager's first
    // calls go to the scripted one.
    AdManager::SetSdk(scripted);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool offThread = false;
    auto note = [&](const char* what) {
        // The handler copies main and what because it outlives this call of note; heard and
        // offThread live for the whole test and are taken by reference. Neither needs a lock, as
        // Fire joins its thread before the test reads them.
        return On<>([&heard, &offThread, main, what] {
            offThread |= std::this_thread::get_id() != main;
            heard.emplace_back(what);
        });
    };
    AdManager::onInitialized().Add(note("initialized"));
    AdManager::onInterstitialClicked().Add(note("clicked"));
    Tolvan::AdManager::IS_FORCED_SET = true;
    MakeManager();
    Engine::Runtime::Step(); // start-up
    scripted->Fire([](Platform::Ads::AdSdkListener& l) { l.OnConsentCompleted("AGREED"); });
    scripted->Fire([](Platform::Ads::AdSdkListener& l) { l.OnInterstitialClicked(AdsTest::kInterstitialUnit); });
    // Fire has returned and no frame has run since, so the flag can only have been set on the
    // answering thread.
    EXPECT_TRUE(AdManager::isInitialized()) << "the flag is set by the SDK's answer";
    EXPECT_TRUE(heard.empty()) << "handlers wait for the frame step";
    Engine::Runtime::Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"initialized", "clicked"}));
    EXPECT_FALSE(offThread);
}

// Handlers are chosen when an event is queued, not when it is drained. Swapping early for late
// between the two moments shows it: the first dismissal still reaches early, and only the second
// reaches late.
TEST_F(AdManagerThreadSafe, AQueuedListIsTheHandlersAsTheyStoodWhenQueued) {
    StartInitialized(1);
    std::vector<std::string> heard;
    const On<> early([&heard] { heard.emplace_back("early"); });
    const On<> late([&heard] { heard.emplace_back("late"); });
    AdManager::onInterstitialDismissed().Add(early);

    ASSERT_TRUE(AdManager::ShowInterstitial());
    sdk->PressClose(); // dismissed, answered on the SDK's thread, queued with [early]
    // The dismissal must be in the queue before the handlers change. Without this wait the SDK's
    // thread might queue it after the swap, and late would be heard instead.
    sdk->WaitIdle();
    AdManager::onInterstitialDismissed().Delete(early);
    AdManager::onInterstitialDismissed().Add(late);
    Engine::Runtime::Step();
    EXPECT_EQ(heard, std::vector<std::string>{"early"});

    // The next dismissal queues the list as it stands now.
    AdManager::LoadInterstitial();
    // The page must be loaded before it can be shown again, and the load is answered on the SDK's
    // thread.
    Settle();
    AdManager::ShowInterstitial();
    sdk->PressClose();
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late"}));
}

TEST_F(AdManagerThreadSafe, LosingTheNetworkHidesTheInterstitialAndTellsTheVideoButtons) {
    // The manager reaches the network state through three functions: read, observe and stop
    // observing. They are set before start-up so that the manager can observe the value from its
    // first frame.
    AdManager::networkStatus() = {
        [this] { return status.value(); },
        [this](const On<int>& observer) { status.AddObserver(observer); },
        [this](const On<int>& observer) { status.DelObserver(observer); },
    };
    int unavailable = 0;
    AdManager::onUnavailableRewardVideo().Add(On<>([&unavailable] { ++unavailable; }));
    StartInitialized(1);
    ASSERT_TRUE(AdManager::isLoadedInterstitial());

    status.value(0);
    // No frame step lies between the change and this check, so a network loss is told directly on
    // the calling thread and not through the queue.
    EXPECT_EQ(unavailable, 1);
    EXPECT_FALSE(AdManager::isLoadedInterstitial()) << "loaded, but unreachable";
    EXPECT_FALSE(AdManager::isLoadedRewardVideo());
    EXPECT_FALSE(AdManager::ShowInterstitialInterval(true));

    status.value(2);
    Settle();
    EXPECT_TRUE(AdManager::isLoadedInterstitial());
    EXPECT_TRUE(AdManager::isLoadedRewardVideo());
    EXPECT_TRUE(AdManager::ShowInterstitialInterval(true));
}

// Each series is a timeline of clicks and checks with the count expected after each. In the first,
// two clicks block the check at 100, and the one at 200, past 190, clears the count. In the
// second, one click never blocks, and the check at 75, later than 70, clears the count. Both end
// at 0, so the second series starts clean though the clock goes back.
TEST_F(AdManagerThreadSafe, ClickCoolDownBlocksAfterTwoClicksAndStartsOverAfterAQuietMinute) {
    MakeManager();
    struct Step {
        double at;
        const char* step; // "click", or the answer a check should give
        int countAfter;
    };
    const std::vector<std::vector<Step>> series = {
        {{10, "click", 1}, {20, "click", 2}, {100, "false", 2}, {200, "true", 0}}, // cool end 190 s
        {{10, "click", 1}, {11, "true", 1}, {75, "true", 0}},                      // later than 10 + 0 + 60
    };
    for (const std::vector<Step>& steps : series) {
        for (const Step& step : steps) {
            clock->now = step.at;
            if (std::string(step.step) == "click")
                AdManager::SetInterstitialClickedTime();
            else
                EXPECT_EQ(AdManager::CheckInterstitialClickTime(), std::string(step.step) == "true")
                    << "check at " << step.at;
            EXPECT_EQ(AdManager::interstitialClickedCount(), step.countAfter) << "at " << step.at;
        }
    }
    std::vector<std::string> logged;
    Tolvan::AdAnalytics::logger() = [&logged](const std::string& name, const Tolvan::AdAnalytics::Parameters& p) {
        logged.push_back(name + "/" + std::to_string(p.size()));
    };
    AdManager::LogInterstitialClickTimeLimit();
    EXPECT_EQ(logged, std::vector<std::string>{"Interstitial_ClickTimeLimit/0"});
}

TEST_F(AdManagerThreadSafe, AutoBannerShowsAtTheConfiguredPositionWithItsHeight) {
    Tolvan::AdManager::IS_FORCED_SET = true;
    Tolvan::AdManager* manager = MakeManager();
    // Changed after MakeManager but before the first frame, when start-up reads them.
    manager->m_bAutoBanner = true;
    manager->m_eBannerPosition = AdManager::BannerPosition::TopCenter;
    Settle();
    EXPECT_TRUE(sdk->Screen().banner);
    EXPECT_EQ(sdk->Screen().bannerPosition, AdManager::BannerPosition::TopCenter);
    EXPECT_EQ(AdManager::bannerHeight(), 50.0f);
    AdManager::DestroyBanner();
    EXPECT_FALSE(sdk->Screen().banner);
    EXPECT_EQ(AdManager::bannerHeight(), 0.0f);
}

TEST_F(AdManagerThreadSafe, AMalformedAdUnitIsToldOnceAndTheGameGoesOnWithoutAds) {
    Tolvan::AdManager::IS_FORCED_SET = true;
    Tolvan::AdManager* manager = MakeManager();
    manager->m_szInterstitialUnitId = "12345";
    testing::internal::CaptureStderr();
    Settle();
    // A second round inside the captured stretch proves that the message is not repeated on later
    // frames.
    Settle();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "ads: the interstitial ad unit \"12345\" is not 32 hexadecimal digits; no ads this run\n");
    EXPECT_FALSE(AdManager::isInitialized());
    EXPECT_FALSE(AdManager::ShowInterstitialInterval(true));
    // The start is still counted although no ad can come in this run.
    EXPECT_EQ(AdManager::interstitialIntervalCount(), 1);
}

TEST_F(AdManagerThreadSafe, RewardedVideoCallsBeforeInitialisationOnlyWarn) {
    MakeManager();
    Engine::Runtime::Step();
    std::vector<std::string> called;
    AdManager::CallbackLoadedRV(On<>([&called] { called.emplace_back("loaded"); }),
                                On<>([&called] { called.emplace_back("not loaded"); }));
    AdManager::ShowRewardVideo();
    AdManager::LoadRewardVideo();
    // Gives the SDK time to answer a request, had one slipped through, before the screen is
    // checked. No frame runs here, so "not loaded" must have been called at once rather than
    // queued.
    sdk->WaitIdle();
    EXPECT_EQ(called, std::vector<std::string>{"not loaded"});
    EXPECT_EQ(sdk->Screen().page, AdPage::None);
}

} // namespace
