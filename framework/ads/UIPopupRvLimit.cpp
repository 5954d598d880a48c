/*
 * Turns a limit event from the shared rewarded-video button event into an open popup with a
 * running countdown. Start subscribes and OnDestroy unsubscribes the same handler, which stores
 * the end time, fills both labels and then opens. The text formats are shared by all popups and
 * read whenever a label is written, so a new message format shows from the next event on.
 */
#include "framework/ads/UIPopupRvLimit.h"

#include "framework/ads/UIButtonRV.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/time/DurationText.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Tolvan {

namespace {

struct LimitFormats {
    std::string message;
    TimeFormat time = TimeFormat::EnglishFullText();
    TimeFormat remainSec = TimeFormat::DefaultHours();
};

LimitFormats& Formats() {
    // The reset is registered once, on first use. Its callback calls Formats() itself, so it must
    // not run until this initialiser has returned.
    static LimitFormats formats = [] {
        RegisterStaticReset([] { Formats() = LimitFormats{}; });
        return LimitFormats{};
    }();
    return formats;
}

} // namespace

const std::string& UIPopupRvLimit::s_szMessageFormat() { return Formats().message; }
const TimeFormat& UIPopupRvLimit::s_timeFormat() { return Formats().time; }
const TimeFormat& UIPopupRvLimit::s_timeFormatRemainSec() { return Formats().remainSec; }

void UIPopupRvLimit::SetLimitMessageFormat(std::string argMessageFormat, const TimeFormat& argTimeFormat,
                                           const TimeFormat& argTimeFormatRemainSec) {
    LimitFormats& formats = Formats();
    formats.message = std::move(argMessageFormat);
    formats.time = argTimeFormat;
    formats.remainSec = argTimeFormatRemainSec;
}

void UIPopupRvLimit::Start() {
    UIButtonRV::onLimitRewardedTime().Add(EventEx::Bind<&UIPopupRvLimit::OnLimitRewardedTime>(this));
}

void UIPopupRvLimit::OnDestroy() {
    UIButtonRV::onLimitRewardedTime().Delete(EventEx::Bind<&UIPopupRvLimit::OnLimitRewardedTime>(this));
    UIPopupBase::OnDestroy();
}

void UIPopupRvLimit::OnLimitRewardedTime(int index, float coolEnd) {
    if (Engine::UI::Text* label = m_txtLimitMessage.Get())
        label->text(UIButtonRV::GetRewardLimitText(index, s_szMessageFormat(), s_timeFormat()));
    // The computed seconds are never below 0, so -1 forces a rewrite even when the new wait equals
    // the number last shown.
    m_iRemainSecs = -1;
    m_fCoolEndTime = coolEnd;
    UpdateRemainTime();
    Open();
}

void UIPopupRvLimit::UpdateRemainTime() {
    const float left = m_fCoolEndTime - Engine::Time::realtimeSinceStartup();
    // With 2.3 seconds left this gives 3, and 0 appears only once the end time is reached.
    const int remain = std::max(0, static_cast<int>(std::ceil(left)));
    if (remain == m_iRemainSecs)
        return;
    m_iRemainSecs = remain;
    if (Engine::UI::Text* label = m_txtRemainTime.Get())
        label->text(IntExtensions::FromSecondsToText(remain, s_timeFormatRemainSec()));
}

} // namespace Tolvan
