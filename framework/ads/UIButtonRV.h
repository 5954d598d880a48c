#pragma once
// The UI side of a rewarded video: a button that shows itself only while a video can be had,
// plays the video through the ad manager on click, follows the video's reward and close, and
// tells the game once the reward is complete (rewarded and closed, in either order). Each step
// is logged as an analytics event. A cool-down shared by all buttons spaces rewards out in real
// time. Main thread only.

#include "framework/ads/AdAnalytics.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace Tolvan {

class TimeFormat;

// The scene pieces of one button; each may be missing (skipped).
struct UIHndButtonRV {
    Engine::Ref<Engine::SceneObject> m_objButton; // shown and hidden
    Engine::Ref<Engine::UI::Button> m_btnReward;
    Engine::Ref<Engine::UI::Text> m_txtReward;    // the reward text, a localisation identifier

    // Makes `onClick` the button's only click listener.
    void Initialize(std::function<void()> onClick);
    void ShowButton(bool bShow);
    void SetRewardText(const std::string& szReward);
};

class UIButtonRV : public CachedBehaviour {
public:
    static constexpr const char* EventRvPlayStart = "RewardVideo_StartedPlay";
    static constexpr const char* EventRvPlayFailed = "RewardVideo_FailedPlay";
    static constexpr const char* EventRvRewarded = "RewardVideo_Rewarded";
    static constexpr const char* EventRvTimeLimit = "RewardVideo_TimeLimit";
    static constexpr const char* ParameterRvType = "RewardType";
    static constexpr const char* ParameterButtonName = "ButtonName";
    // Seconds from the first reward of a series until the next may come, by rewards so far.
    static constexpr float REWARD_VIDEO_COOLTIMES[] = {0.0f, 3.0f, 30.0f, 60.0f};
    static constexpr float REWARD_VIDEO_COOL_INIT_TIME = 60.0f;

    // Scene settings.
    UIHndButtonRV m_uiHandle;
    bool m_isRewardAgain = false;  // may reward again after a completed reward
    bool m_isHideUnloaded = false; // hidden while no video is ready
    std::string m_szLogValue;      // the reward type, logged as "RewardType"

    // Raised when the reward is earned; true when the video had already closed.
    Engine::UI::UIEvent<bool> m_eventOnReward;
    // Raised when the video closes; true when the reward had been earned.
    Engine::UI::UIEvent<bool> m_eventOnClose;
    // Raised once per video that was both rewarded and closed.
    Engine::UI::UIEvent<> m_eventOnRewardComplete;
    // Raised when a click finds no video.
    Engine::UI::UIEvent<> m_eventOnVideoUnavailable;

    // State of the current video.
    bool m_bPlayingVideo = false;
    bool m_bClosed = false;
    bool m_bRewarded = false;

    // The button whose video is on screen, or nullptr. Transient.
    static UIButtonRV* s_buttonOnShow();
    // Raised after any button found no video.
    static EventEx::Type<>& onVideoUnavailable();
    // Raised when a reward comes too soon: the cool-down index and its end, real seconds.
    static EventEx::Type<int, float>& onLimitRewardedTime();
    // The cool-down series: rewards counted and the real time of the first (0: none).
    static int& s_iRewardedIndex();
    static float& s_fFirstRewardedTime();

    bool isRewardFinished() const { return m_bRewarded && !m_isRewardAgain; }

    // Turns on rewarding again, adds `argRewardComplete` to the completion event, sets the
    // reward type.
    void Initialize(std::function<void()> argRewardComplete, std::string argLogMessage);
    void OnClickOpenVideo();

    static void ShowRewardVideo(UIButtonRV* buttonRV);
    static void ClearRewardVideo();
    static void AddRewardButton(UIButtonRV* buttonRV);
    static void RemoveRewardButton(UIButtonRV* buttonRV);

    // "RewardType" then "ButtonName" (the scene object's name).
    AdAnalytics::Parameters GetParameters();
    void LogPlayStart();
    void LogPlayFailed();
    void LogRewarded();
    void LogTimeLimit();

    static void SetRewardedTime();
    static bool CheckRewardedTime();
    // `argTextFormat` with {0} the cool time of `argIndex` as remaining-time text and {1} the index.
    static std::string GetRewardLimitText(int argIndex, const std::string& argTextFormat,
                                          const TimeFormat& argTimeFormat);

    // Handlers of the ad manager's answers.
    void OnReadyRewardVideo();
    void OnNoRewardVideo();
    void OnVideoAvailable();
    void OnVideoUnavailable();
    void OnRewardedVideo();
    void OnClosedVideo();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnAdInitialized() { AddRewardButton(this); }
    void LogStep(const char* eventName, const char* logLine);
};

} // namespace Tolvan
