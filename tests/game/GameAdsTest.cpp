// The game's run starts pace the interstitials: every third start shows one, and the run starts
// in any case.
#include "framework/ads/AdsFixture.h"

#include "game/ads/GameAds.h"
#include "game/run/PlayManager.h"
#include "game/ads/RewardVideoPanel.h"

#include "framework/cloud/FakeGameServices.h"
#include "support/WorldFixture.h"

#include "framework/cloud/CloudValue.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ads::AdPage;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

class GameAdsTest : public AdsTest::AdsFixture {};

TEST_F(GameAdsTest, EveryThirdRunStartShowsAnInterstitialAndTheRunStartsAnyway) {
    StartInitialized(3);
    Zibber::GameAds::BindRunStarts();
    Zibber::GameAds::BindRunStarts(); // bound once: a start counts once
    for (int start = 1; start <= 3; ++start) {
        PlayManager::ReqStartPlay();
        PlayManager::ReqStartPlay(); // refused while playing: not counted
        EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
        EXPECT_EQ(sdk->Screen().page, start == 3 ? AdPage::Interstitial : AdPage::None) << "start " << start;
        EXPECT_EQ(Tolvan::AdManager::interstitialIntervalCount(), start == 3 ? 0 : start);
        PlayManager::ReqResultPlay();
        Settle();
    }
}

} // namespace

namespace {

using Zibber::PlayManager;

// The lobby's offer shows once a video is ready, with today's videos, plays it, and a reward
// watched to the end takes one of today's; during a run it is away.
class GameAdsOfferTest : public TestSupport::WorldFixture {
protected:
    // The cloud values set up, as the game's cloud manager does before the first frame.
    void SetUp() override {
        WorldFixture::SetUp();
        Tolvan::CloudValue::SetGameServices(&services);
        Tolvan::CloudValue::ReqInitialize();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Tolvan::CloudValue::SetGameServices(nullptr);
    }

    CloudTest::FakeGameServices services;
};

TEST_F(GameAdsOfferTest, TheLobbyOfferShowsWithAReadyVideoAndCountsItsReward) {
    Zibber::GameAdsDesc desc;
    desc.sdk.testMode = true;
    desc.sdk.rewardedSeconds = 0.0;
    Tolvan::AdManager::IS_FORCED_SET = true;
    Zibber::GameAds::Build(desc);
    auto* sdk = dynamic_cast<Platform::Ads::LocalAdSdk*>(Tolvan::AdManager::sdk());
    ASSERT_NE(sdk, nullptr);
    for (int i = 0; i < 3; ++i) {
        Engine::Runtime::Step();
        sdk->WaitIdle();
    }
    Engine::Runtime::Step();
    Zibber::RewardVideoPanel* panel = Engine::FindObjectOfType<Zibber::RewardVideoPanel>();
    ASSERT_NE(panel, nullptr);
    Tolvan::UIButtonRvDailyCount* rv = panel->m_button.Get();
    ASSERT_TRUE(rv->m_uiHandle.m_objButton.Get()->activeSelf()) << "a video is ready";
    EXPECT_EQ(rv->m_txtRemainCount.Get()->text(), "3/3 today");

    rv->m_uiHandle.m_btnReward.Get()->onClick().Invoke();
    sdk->WaitIdle();
    EXPECT_EQ(sdk->Screen().page, Platform::Ads::AdPage::RewardedVideo);
    sdk->PressClose();
    sdk->WaitIdle();
    Engine::Runtime::Step();
    EXPECT_EQ(panel->rewards(), 1);
    EXPECT_EQ(panel->dailyCount().value(), Zibber::RewardVideoPanel::DAILY_VIDEOS - 1);
    EXPECT_EQ(rv->m_txtRemainCount.Get()->text(), "2/3 today");

    PlayManager::ReqStartPlay();
    Engine::Runtime::Step();
    EXPECT_FALSE(panel->m_objOffer.Get()->activeSelf()) << "away during a run";
}

} // namespace
