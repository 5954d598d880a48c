/*
 * Takes a rewarded video from the click to the completed reward. A click asks the ad manager for a
 * ready video: if there is one, the button becomes the shared button on show, subscribes to the
 * close and reward events and starts it; if not, failure events go out and a load is requested.
 * Reward and close may come in either order, and the handler that runs second raises the
 * completion event. The cool-down is static and separate: the click path does not consult it, so
 * callers ask CheckRewardedTime and record each reward with SetRewardedTime.
 */
#include "framework/ads/UIButtonRV.h"

#include "framework/ads/AdManager.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/time/DurationText.h"
#include "framework/ui/TextEx.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <iterator>

namespace Tolvan {

namespace {

struct RewardStatics {
    Engine::Ref<UIButtonRV> buttonOnShow;
    EventEx::Type<> onVideoUnavailable;
    EventEx::Type<int, float> onLimitRewardedTime;
    int rewardedIndex = 0;
    float firstRewardedTime = 0.0f;
};

// The first use registers the reset, which assigns a fresh struct in place: listeners and the
// cool-down are dropped, but references handed out by the accessors stay valid.
RewardStatics& Rewards() {
    static RewardStatics statics = [] {
        RegisterStaticReset([] { Rewards() = RewardStatics{}; });
        return RewardStatics{};
    }();
    return statics;
}

} // namespace

void UIHndButtonRV::Initialize(std::function<void()> onClick) {
    if (Engine::UI::Button* button = m_btnReward.Get()) {
        // Cleared first, so that a second Initialize does not make one click start two videos.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(std::move(onClick));
    }
}

void UIHndButtonRV::ShowButton(bool bShow) {
    if (Engine::SceneObject* object = m_objButton.Get())
        object->SetActive(bShow);
}

void UIHndButtonRV::SetRewardText(const std::string& szReward) {
    if (Engine::UI::Text* label = m_txtReward.Get())
        TextEx::SetLocalizedText(*label, szReward);
}

UIButtonRV* UIButtonRV::s_buttonOnShow() { return Rewards().buttonOnShow.Get(); }
EventEx::Type<>& UIButtonRV::onVideoUnavailable() { return Rewards().onVideoUnavailable; }
EventEx::Type<int, float>& UIButtonRV::onLimitRewardedTime() { return Rewards().onLimitRewardedTime; }
int& UIButtonRV::s_iRewardedIndex() { return Rewards().rewardedIndex; }
float& UIButtonRV::s_fFirstRewardedTime() { return Rewards().firstRewardedTime; }

// Completion listeners add up: calling this twice with the same function runs it twice for each
// reward.
void UIButtonRV::Initialize(std::function<void()> argRewardComplete, std::string argLogMessage) {
    m_isRewardAgain = true;
    m_eventOnRewardComplete.AddListener(std::move(argRewardComplete));
    m_szLogValue = std::move(argLogMessage);
}

void UIButtonRV::Start() {
    const Engine::Ref<UIButtonRV> self(this);
    m_uiHandle.Initialize([self] {
        if (UIButtonRV* live = self.Get())
            live->OnClickOpenVideo();
    });
    // Hiding has to come before AddRewardButton, which may show the button at once if a video is
    // already loaded.
    if (m_isHideUnloaded)
        m_uiHandle.ShowButton(false);
    if (AdManager::isInitialized())
        AddRewardButton(this);
    else
        AdManager::onInitialized().Add(EventEx::Bind<&UIButtonRV::OnAdInitialized>(this));
}

void UIButtonRV::OnEnable() { AdManager::LoadRewardVideo(); }

// The ad events are static and outlive the scene, so each subscription must go. The initialisation
// handler is still there if the button dies before the ads are set up.
void UIButtonRV::OnDestroy() {
    RemoveRewardButton(this);
    AdManager::onInitialized().Delete(EventEx::Bind<&UIButtonRV::OnAdInitialized>(this));
}

void UIButtonRV::AddRewardButton(UIButtonRV* buttonRV) {
    if (buttonRV == nullptr)
        return;
    // Asks for the present state first, because the two events below tell only of later changes.
    AdManager::CallbackLoadedRV(EventEx::Bind<&UIButtonRV::OnReadyRewardVideo>(buttonRV),
                                EventEx::Bind<&UIButtonRV::OnNoRewardVideo>(buttonRV));
    AdManager::onLoadedRewardVideo().Add(EventEx::Bind<&UIButtonRV::OnReadyRewardVideo>(buttonRV));
    AdManager::onUnavailableRewardVideo().Add(EventEx::Bind<&UIButtonRV::OnNoRewardVideo>(buttonRV));
}

void UIButtonRV::RemoveRewardButton(UIButtonRV* buttonRV) {
    if (buttonRV == nullptr)
        return;
    AdManager::onLoadedRewardVideo().Delete(EventEx::Bind<&UIButtonRV::OnReadyRewardVideo>(buttonRV));
    AdManager::onUnavailableRewardVideo().Delete(EventEx::Bind<&UIButtonRV::OnNoRewardVideo>(buttonRV));
    AdManager::onClosedVideo().Delete(EventEx::Bind<&UIButtonRV::OnClosedVideo>(buttonRV));
    AdManager::onRewardedVideo().Delete(EventEx::Bind<&UIButtonRV::OnRewardedVideo>(buttonRV));
}

// Leaves the button as it is during playback, and after a reward that may not be repeated.
void UIButtonRV::OnReadyRewardVideo() {
    if (m_bPlayingVideo || isRewardFinished())
        return;
    m_uiHandle.ShowButton(true);
}

// Without m_isHideUnloaded the button stays visible, and a click then ends in OnVideoUnavailable.
void UIButtonRV::OnNoRewardVideo() {
    if (m_isHideUnloaded)
        m_uiHandle.ShowButton(false);
}

void UIButtonRV::OnClickOpenVideo() {
    AdManager::CallbackLoadedRV(EventEx::Bind<&UIButtonRV::OnVideoAvailable>(this),
                                EventEx::Bind<&UIButtonRV::OnVideoUnavailable>(this));
}

void UIButtonRV::OnVideoAvailable() {
    LogPlayStart();
    // Reset before the video starts: a leftover m_bRewarded would make the next close complete a
    // reward that was not earned.
    m_bRewarded = false;
    m_bPlayingVideo = true;
    m_bClosed = false;
    ShowRewardVideo(this);
}

// Drops the previous button's handlers, then subscribes before starting the video so that no
// answer is missed. With nullptr the video plays and no button follows it.
void UIButtonRV::ShowRewardVideo(UIButtonRV* buttonRV) {
    ClearRewardVideo();
    Rewards().buttonOnShow = buttonRV;
    if (buttonRV != nullptr) {
        AdManager::onClosedVideo().Add(EventEx::Bind<&UIButtonRV::OnClosedVideo>(buttonRV));
        AdManager::onRewardedVideo().Add(EventEx::Bind<&UIButtonRV::OnRewardedVideo>(buttonRV));
    }
    AdManager::ShowRewardVideo();
}

void UIButtonRV::ClearRewardVideo() {
    RewardStatics& rewards = Rewards();
    if (UIButtonRV* previous = rewards.buttonOnShow.Get()) {
        AdManager::onClosedVideo().Delete(EventEx::Bind<&UIButtonRV::OnClosedVideo>(previous));
        AdManager::onRewardedVideo().Delete(EventEx::Bind<&UIButtonRV::OnRewardedVideo>(previous));
    }
    rewards.buttonOnShow = nullptr;
}

void UIButtonRV::OnVideoUnavailable() {
    LogPlayFailed();
    m_eventOnVideoUnavailable.Invoke();
    AdManager::LoadRewardVideo();
    onVideoUnavailable().Call();
}

// Reward first: m_eventOnReward gets false, and the later close raises completion. Close first:
// m_eventOnClose gets false, and completion is raised here. Unsubscribing before the events go out
// keeps a repeated answer from paying twice.
void UIButtonRV::OnRewardedVideo() {
    LogRewarded();
    m_bRewarded = true;
    AdManager::onRewardedVideo().Delete(EventEx::Bind<&UIButtonRV::OnRewardedVideo>(this));
    m_eventOnReward.Invoke(m_bClosed);
    if (m_bClosed)
        m_eventOnRewardComplete.Invoke();
}

void UIButtonRV::OnClosedVideo() {
    // Cleared first, or OnReadyRewardVideo below would refuse to show the button.
    m_bPlayingVideo = false;
    m_bClosed = true;
    AdManager::onClosedVideo().Delete(EventEx::Bind<&UIButtonRV::OnClosedVideo>(this));
    m_eventOnClose.Invoke(m_bRewarded);
    if (m_bRewarded)
        m_eventOnRewardComplete.Invoke();
    // Asks again because a video that became ready during playback was ignored by
    // OnReadyRewardVideo.
    if (m_isRewardAgain)
        AdManager::CallbackLoadedRV(EventEx::Bind<&UIButtonRV::OnReadyRewardVideo>(this),
                                    EventEx::Bind<&UIButtonRV::OnNoRewardVideo>(this));
}

AdAnalytics::Parameters UIButtonRV::GetParameters() {
    Engine::SceneObject* object = sceneObject();
    return {{ParameterRvType, m_szLogValue}, {ParameterButtonName, object != nullptr ? object->name() : std::string()}};
}

void UIButtonRV::LogStep(const char* eventName, const char* logLine) {
    AdAnalytics::LogEvent(eventName, GetParameters());
    DebugEmpty::LogFormat(logLine, m_szLogValue);
}

void UIButtonRV::LogPlayStart() { LogStep(EventRvPlayStart, "UIButtonRV({0}).LogPlayStart()"); }
void UIButtonRV::LogPlayFailed() { LogStep(EventRvPlayFailed, "UIButtonRV({0}).LogPlayFailed()"); }
void UIButtonRV::LogRewarded() { LogStep(EventRvRewarded, "UIButtonRV({0}).LogRewarded()"); }
void UIButtonRV::LogTimeLimit() { LogStep(EventRvTimeLimit, "UIButtonRV({0}).LogTimeLimit()"); }

// A first time above 0 means a series is running. Rewards at 100 s and 110 s give index 1, then 2,
// with the first time staying at 100.
void UIButtonRV::SetRewardedTime() {
    DebugEmpty::Log("UIButtonRV.SetRewardedTime()");
    RewardStatics& rewards = Rewards();
    if (rewards.firstRewardedTime > 0.0f) {
        ++rewards.rewardedIndex;
    } else {
        rewards.rewardedIndex = 1;
        rewards.firstRewardedTime = Engine::Time::realtimeSinceStartup();
    }
    DebugEmpty::LogFormat("UIButtonRV.SetRewardedTime() - m_iRewardIndex = {0}, m_fFirstRewardedTime = {1}",
                          rewards.rewardedIndex, rewards.firstRewardedTime);
}

namespace {
constexpr int kLastCoolIndex = static_cast<int>(std::size(UIButtonRV::REWARD_VIDEO_COOLTIMES)) - 1;
}

// The wait counts from the first reward, not the latest. With that at 100 s, the next is allowed
// from 103 s after one reward, 130 s after two and 160 s after three. The index is clamped to the
// table, so more rewards use the last entry. A true answer may also end the series, so ask before
// calling SetRewardedTime.
bool UIButtonRV::CheckRewardedTime() {
    RewardStatics& rewards = Rewards();
    const int index = std::clamp(rewards.rewardedIndex, 0, kLastCoolIndex);
    const float coolEnd = rewards.firstRewardedTime + REWARD_VIDEO_COOLTIMES[index];
    const float now = Engine::Time::realtimeSinceStartup();
    if (now < coolEnd) {
        rewards.onLimitRewardedTime.Call(index, coolEnd);
        DebugEmpty::LogFormat(
            "UIButtonRV.CheckRewardedTime() is false. - m_iRewardIndex = {0}, m_fFirstRewardedTime = {1}, fCoolEndTime = {2}",
            index, rewards.firstRewardedTime, coolEnd);
        AdManager::LoadRewardVideo();
        return false;
    }
    // After one reward at 100 s, asking at 150 s keeps the series, while asking after 163 s ends
    // it. Once the last wait has passed, the series ends at once and the next reward counts as the
    // first.
    if (now > coolEnd + REWARD_VIDEO_COOL_INIT_TIME || index == kLastCoolIndex) {
        rewards.rewardedIndex = 0;
        rewards.firstRewardedTime = 0.0f;
        DebugEmpty::Log("UIButtonRV.CheckRewardedTime() - cooltime initialized.");
    }
    DebugEmpty::LogFormat(
        "UIButtonRV.CheckRewardedTime() is true. - m_iRewardIndex = {0}, m_fFirstRewardedTime = {1}, fCoolEndTime = {2}",
        index, rewards.firstRewardedTime, coolEnd);
    return true;
}

std::string UIButtonRV::GetRewardLimitText(int argIndex, const std::string& argTextFormat,
                                           const TimeFormat& argTimeFormat) {
    // Only the table lookup is clamped: an argIndex of 7 gives the text for 60 s but still puts 7
    // in {1}. The time is the full wait, not what is left of it.
    const int index = std::clamp(argIndex, 0, kLastCoolIndex);
    const std::string remain = FloatExtensions::RemainSecondsToText(REWARD_VIDEO_COOLTIMES[index], argTimeFormat);
    return FormatIndexed(argTextFormat, remain, argIndex);
}

} // namespace Tolvan
