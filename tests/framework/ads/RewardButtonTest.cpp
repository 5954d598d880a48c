/*
 * Tests the rewarded-video button from click to reward, using an SDK whose answers the test gives
 * one at a time. A click makes the button the one on show, and the earned and closed answers then
 * go to that button alone, in either order. Listeners write what they hear into heard and the
 * analytics logger writes into analytics, so most checks compare whole sequences. The later tests
 * leave the SDK aside and move the clock to check the wait between rewards and the popup that
 * counts it down.
 */
#include "AdsFixture.h"
#include "ScriptedAdSdk.h"

#include "framework/ads/AdAnalytics.h"
#include "framework/ads/UIButtonRV.h"
#include "framework/ads/UIPopupRvLimit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using AdsTest::ScriptedAdSdk;
using Engine::SceneObject;
using Tolvan::AdManager;
using Tolvan::UIButtonRV;
using Listener = Platform::Ads::AdSdkListener;

// Starts each test with an initialised manager and no video loaded. Nothing is answered until the
// test calls Answer, so a button can be held in any state between two answers.
class RewardButtonThreadSafe : public AdsTest::AdsFixture {
protected:
    // The order matters: the base puts in its local SDK, which is then replaced before the
    // manager's start-up frame. The consent answer is fired only after that frame, and the last
    // Step drains what it queued.
    void SetUp() override {
        AdsFixture::SetUp();
        scripted = std::make_shared<ScriptedAdSdk>();
        AdManager::SetSdk(scripted);
        // Flattens an event to one line, such as "RewardVideo_Rewarded RewardType=Coins
        // ButtonName=Rv". Parameters keep the order in which they are iterated, so the expected
        // strings depend on it.
        Tolvan::AdAnalytics::logger() = [this](const std::string& name, const Tolvan::AdAnalytics::Parameters& p) {
            std::string line = name;
            for (const auto& [key, value] : p)
                line += " " + key + "=" + value;
            analytics.push_back(line);
        };
        AdManager::IS_FORCED_SET = true;
        MakeManager();
        Engine::Runtime::Step();
        scripted->Fire([](Listener& l) { l.OnConsentCompleted("AGREED"); });
        Engine::Runtime::Step();
    }
    void TearDown() override {
        // The base goes first so that the scripted SDK still exists while the world is taken down.
        AdsFixture::TearDown();
        scripted.reset();
    }

    // A button on a shown object, hidden while no video is ready; its start runs in the next frame.
    UIButtonRV* MakeButton(const char* name) {
        SceneObject* holder = SceneObject::Create(name);
        // The face is a child so that hiding it leaves the holder, which carries the UIButtonRV,
        // active and able to show it again.
        SceneObject* shown = SceneObject::Create(std::string(name) + "Face", holder->transform());
        auto* rv = holder->AddComponent<UIButtonRV>();
        rv->m_uiHandle.m_objButton = shown;
        rv->m_uiHandle.m_btnReward = shown->AddComponent<Engine::UI::Button>();
        rv->m_isHideUnloaded = true;
        rv->m_szLogValue = "Coins";
        // Each bool tells whether the other half has already come: closed is true when the reward
        // arrives after the close, rewarded when the close arrives after the reward. The listeners
        // keep the bare name pointer, so callers must pass a string that outlives the button, such
        // as a literal.
        rv->m_eventOnReward.AddListener([this, name](bool closed) { Heard(name, closed ? "reward(closed)" : "reward"); });
        rv->m_eventOnClose.AddListener([this, name](bool rewarded) { Heard(name, rewarded ? "close(rewarded)" : "close"); });
        rv->m_eventOnRewardComplete.AddListener([this, name] { Heard(name, "complete"); });
        rv->m_eventOnVideoUnavailable.AddListener([this, name] { Heard(name, "unavailable"); });
        return rv;
    }
    static bool Shown(UIButtonRV* rv) { return rv->m_uiHandle.m_objButton.Get()->activeSelf(); }
    static void Click(UIButtonRV* rv) { rv->m_uiHandle.m_btnReward.Get()->onClick().Invoke(); }
    // One answer and one frame, so its handlers have run when this returns. It takes a plain
    // function pointer, which the static answers below fit.
    void Answer(void (*answer)(Listener&)) {
        scripted->Fire(answer);
        Engine::Runtime::Step();
    }
    static void VideoLoaded(Listener& l) { l.OnRewardedLoaded(AdsTest::kRewardedUnit); }
    static void VideoFailed(Listener& l) { l.OnRewardedFailed(AdsTest::kRewardedUnit, "no fill"); }
    static void Earned(Listener& l) { l.OnRewardedEarned(AdsTest::kRewardedUnit); }
    static void Closed(Listener& l) { l.OnRewardedClosed(AdsTest::kRewardedUnit); }

    void Heard(const std::string& who, const std::string& what) { heard.push_back(who + " " + what); }

    std::shared_ptr<ScriptedAdSdk> scripted;
    std::vector<std::string> heard;
    std::vector<std::string> analytics;
};

// A failed load hides the button again even after an earlier success.
TEST_F(RewardButtonThreadSafe, ShowsOnlyWhileAVideoCanBeHad) {
    UIButtonRV* rv = MakeButton("Rv");
    Engine::Runtime::Step();
    EXPECT_FALSE(Shown(rv));
    Answer(&VideoLoaded);
    EXPECT_TRUE(Shown(rv));
    Answer(&VideoFailed);
    EXPECT_FALSE(Shown(rv));
}

// Completion needs both halves and fires once, with whichever comes second. A video closed without
// a reward gives only the close and no completion.
TEST_F(RewardButtonThreadSafe, RewardCompletesOnceAfterBothRewardAndCloseInEitherOrder) {
    const struct {
        const char* name;
        std::vector<void (*)(Listener&)> answers;
        std::vector<std::string> heard;
    } cases[] = {
        {"reward first", {&Earned, &Closed}, {"Rv reward", "Rv close(rewarded)", "Rv complete"}},
        {"close first", {&Closed, &Earned}, {"Rv close", "Rv reward(closed)", "Rv complete"}},
        {"closed early", {&Closed}, {"Rv close"}},
    };
    for (const auto& c : cases) {
        // The cases share one test body, so the world and the SDK are built anew for each, and the
        // two records are emptied after SetUp so that nothing from the last case or the start-up
        // is counted.
        Fresh();
        SetUp();
        heard.clear();
        analytics.clear();
        UIButtonRV* rv = MakeButton("Rv");
        Engine::Runtime::Step();
        Answer(&VideoLoaded);
        Click(rv);
        EXPECT_TRUE(rv->m_bPlayingVideo) << c.name;
        EXPECT_EQ(UIButtonRV::s_buttonOnShow(), rv);
        for (auto* answer : c.answers)
            Answer(answer);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_FALSE(rv->m_bPlayingVideo) << c.name;
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "RewardVideo_StartedPlay RewardType=Coins ButtonName=Rv"),
                  1)
            << c.name;
        // Both rewarded cases hear three events and the early close only one, so the length tells
        // them apart.
        const bool rewarded = c.heard.size() > 1;
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "RewardVideo_Rewarded RewardType=Coins ButtonName=Rv"),
                  rewarded ? 1 : 0)
            << c.name;
        EXPECT_EQ(scripted->requests().back(), "request video") << c.name << ": the next video is asked for";
        // Detaches the listener so that this case's SDK holds no pointer to it when the next round
        // builds another.
        scripted->SetListener(nullptr);
    }
}

// There is a single button on show, and the second click overwrites the first. Both answers then
// go to Second, and First keeps its playing flag set.
TEST_F(RewardButtonThreadSafe, OnlyTheLastButtonThatStartedAVideoHearsItsOutcome) {
    UIButtonRV* first = MakeButton("First");
    UIButtonRV* second = MakeButton("Second");
    Engine::Runtime::Step();
    Answer(&VideoLoaded);
    Click(first);
    // Gives the second click a video of its own to start; without one it would take the
    // unavailable path.
    Answer(&VideoLoaded);
    Click(second);
    Answer(&Earned);
    Answer(&Closed);
    EXPECT_EQ(heard, (std::vector<std::string>{"Second reward", "Second close(rewarded)", "Second complete"}));
    EXPECT_TRUE(first->m_bPlayingVideo) << "the first never heard its video close";
}

TEST_F(RewardButtonThreadSafe, AClickWithoutAVideoSaysSoAndAsksForOne) {
    UIButtonRV* rv = MakeButton("Rv");
    int anyButton = 0;
    UIButtonRV::onVideoUnavailable().Add(Tolvan::EventEx::On<>([&anyButton] { ++anyButton; }));
    Engine::Runtime::Step();
    // Start-up has already made requests, so the click is measured as exactly one more than this.
    const std::size_t requestsBefore = scripted->requests().size();
    Click(rv);
    EXPECT_EQ(heard, std::vector<std::string>{"Rv unavailable"});
    EXPECT_EQ(anyButton, 1);
    EXPECT_EQ(analytics, std::vector<std::string>{"RewardVideo_FailedPlay RewardType=Coins ButtonName=Rv"});
    ASSERT_EQ(scripted->requests().size(), requestsBefore + 1);
    EXPECT_EQ(scripted->requests().back(), "request video");
}

// The button goes while its video is still playing, so the outcome arrives with nobody to hear it.
// The shared s_buttonOnShow must be null by then, or the answers would reach a destroyed object.
TEST_F(RewardButtonThreadSafe, ADestroyedButtonHearsNothingMore) {
    UIButtonRV* rv = MakeButton("Rv");
    Engine::Runtime::Step();
    Answer(&VideoLoaded);
    Click(rv);
    Engine::Destroy(rv->sceneObject());
    Engine::Runtime::Step();
    Answer(&Earned);
    Answer(&Closed);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(UIButtonRV::s_buttonOnShow(), nullptr);
}

// Two rewards at 100 and 101 close the series until 130, which is 30 s after the first and not
// after the second. A refused check at 120 reports the index 2 and that end time. A check at 131
// passes but keeps the index; only one later than 190 clears it.
TEST_F(RewardButtonThreadSafe, CoolDownSpacesRewardsFromTheFirstOfASeries) {
    std::vector<std::pair<int, float>> limits;
    UIButtonRV::onLimitRewardedTime().Add(
        Tolvan::EventEx::On<int, float>([&limits](int index, float end) { limits.emplace_back(index, end); }));
    clock->now = 100.0;
    UIButtonRV::SetRewardedTime();
    clock->now = 101.0;
    UIButtonRV::SetRewardedTime();
    EXPECT_EQ(UIButtonRV::s_iRewardedIndex(), 2);

    clock->now = 120.0;
    EXPECT_FALSE(UIButtonRV::CheckRewardedTime());
    EXPECT_EQ(limits, (std::vector<std::pair<int, float>>{{2, 130.0f}}));
    clock->now = 131.0;
    EXPECT_TRUE(UIButtonRV::CheckRewardedTime());
    EXPECT_EQ(UIButtonRV::s_iRewardedIndex(), 2) << "no reset yet";
    clock->now = 200.0;
    EXPECT_TRUE(UIButtonRV::CheckRewardedTime());
    EXPECT_EQ(UIButtonRV::s_iRewardedIndex(), 0) << "later than 130 + 60";
    EXPECT_EQ(UIButtonRV::s_fFirstRewardedTime(), 0.0f);

    // Three rewards in a series: past the first reward + 60 s the series starts over.
    for (const double at : {300.0, 304.0, 335.0})
        clock->now = at, UIButtonRV::SetRewardedTime();
    // 361 is past 300 + 60, so the series clears although the last reward was only 26 s ago. The
    // check is not refused, so limits still holds its single entry.
    clock->now = 361.0;
    EXPECT_TRUE(UIButtonRV::CheckRewardedTime());
    EXPECT_EQ(UIButtonRV::s_iRewardedIndex(), 0);
    EXPECT_EQ(limits.size(), 1u);
}

// The popup opens by itself when a check is refused, through the same limit event as in the test
// above.
TEST_F(RewardButtonThreadSafe, LimitPopupOpensWithTheWaitAndCountsItDown) {
    SceneObject* holder = SceneObject::Create("Limit");
    SceneObject* root = SceneObject::Create("LimitRoot", holder->transform());
    root->SetActive(false);
    // The holder stays inactive while its fields are filled in, so the popup does not start until
    // the root and both texts are set. The root is off as well, which is the closed state.
    holder->SetActive(false);
    auto* popup = holder->AddComponent<Tolvan::UIPopupRvLimit>();
    popup->m_objRoot = root;
    auto* message = SceneObject::Create("Message", root->transform())->AddComponent<Engine::UI::Text>();
    auto* remain = SceneObject::Create("Remain", root->transform())->AddComponent<Engine::UI::Text>();
    popup->m_txtLimitMessage = message;
    popup->m_txtRemainTime = remain;
    holder->SetActive(true);
    Tolvan::UIPopupRvLimit::SetLimitMessageFormat("Wait{0} (reward {1})", Tolvan::TimeFormat::EnglishFullText(),
                                                  Tolvan::TimeFormat::DefaultHours());
    Engine::Runtime::Step();

    clock->now = 100.0;
    UIButtonRV::SetRewardedTime();
    clock->now = 101.0;
    UIButtonRV::SetRewardedTime();
    clock->now = 120.0;
    EXPECT_FALSE(UIButtonRV::CheckRewardedTime());
    EXPECT_TRUE(popup->isOpend());
    // {0} is the whole wait of 30 s from the first reward, not the 10 s left, and {1} is the
    // reward index. The format has no space after "Wait" because the formatted time brings its
    // own.
    EXPECT_EQ(message->text(), "Wait 30s (reward 2)");
    EXPECT_EQ(popup->m_iRemainSecs, 10);
    const std::string tenSeconds = remain->text();
    clock->now = 125.5;
    Engine::Runtime::Step();
    // 130 - 125.5 leaves 4.5 s, shown as 5, so the count reaches 0 only when the wait is really
    // over.
    EXPECT_EQ(popup->m_iRemainSecs, 5) << "rounded up";
    EXPECT_NE(remain->text(), tenSeconds);
    clock->now = 140.0;
    Engine::Runtime::Step();
    // Ten seconds past the end the count stays at 0 instead of going negative.
    EXPECT_EQ(popup->m_iRemainSecs, 0);
}

} // namespace
