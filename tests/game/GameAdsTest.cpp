// The game's run starts pace the interstitials: every third start shows one, and the run starts
// in any case.
#include "framework/ads/AdsFixture.h"

#include "game/GameAds.h"
#include "game/PlayManager.h"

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
