/*
 * Drives the count text, the reset time and the two looks from one bound counter by observing it.
 * SetDailyValue hooks three handlers onto the counter, whose notifications then refresh the
 * display. Clear unhooks the same three before a new binding and on destruction, so at most one
 * counter reports to the button.
 */
#include "framework/ads/UIButtonRvDailyCount.h"

#include "framework/cloud/CloudDailyValue.h"
#include "framework/time/DurationText.h"
#include "framework/time/TimeFormat.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tolvan {

namespace {

// `text` with every `symbol` replaced by `value`.
std::string ReplaceAll(std::string text, const std::string& symbol, const std::string& value) {
    // The search resumes after the inserted value, so a value containing the symbol is not
    // replaced again. With "CUR_VALUE/MAX_VALUE" and 3, the text becomes "3/MAX_VALUE" and the
    // search goes on from index 1.
    for (std::size_t at = text.find(symbol); at != std::string::npos; at = text.find(symbol, at + value.size()))
        text.replace(at, symbol.size(), value);
    return text;
}

} // namespace

void UIButtonRvDailyCount::Start() {
    UIButtonRV::Start();
    if (Engine::UI::Button* button = m_btnInCount.Get()) {
        const Engine::Ref<UIButtonRvDailyCount> self(this);
        // Also drops listeners added from elsewhere, so those must be added after Start.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([self] {
            if (UIButtonRvDailyCount* live = self.Get())
                live->OnClickInCount();
        });
    }
}

void UIButtonRvDailyCount::OnDestroy() {
    // The counter is not owned and may outlive the button, so it must not keep handlers bound to
    // this object.
    Clear();
    UIButtonRV::OnDestroy();
}

void UIButtonRvDailyCount::SetDailyValue(CloudDailyObEncInt* dailyValue) {
    if (dailyValue == nullptr)
        return;
    Clear();
    // Set before the observers are added: OnChangedCount returns early without it, so the
    // immediate first call would show nothing.
    m_dailyCount = dailyValue;
    dailyValue->observer().AddObserver(EventEx::Bind<&UIButtonRvDailyCount::OnChangedCount>(this), true);
    dailyValue->observerRemainInit().AddObserver(EventEx::Bind<&UIButtonRvDailyCount::OnRemainInitSeconds>(this),
                                                 true);
    dailyValue->observerRemainCool().AddObserver(EventEx::Bind<&UIButtonRvDailyCount::OnRemainCoolSeconds>(this),
                                                 true);
}

void UIButtonRvDailyCount::Clear() {
    CloudDailyObEncInt* bound = m_dailyCount;
    if (bound == nullptr)
        return;
    bound->observer().DelObserver(EventEx::Bind<&UIButtonRvDailyCount::OnChangedCount>(this));
    bound->observerRemainInit().DelObserver(EventEx::Bind<&UIButtonRvDailyCount::OnRemainInitSeconds>(this));
    bound->observerRemainCool().DelObserver(EventEx::Bind<&UIButtonRvDailyCount::OnRemainCoolSeconds>(this));
    m_dailyCount = nullptr;
}

void UIButtonRvDailyCount::OnChangedCount(ObservableType::ObEncInt& count) {
    if (m_dailyCount == nullptr)
        return;
    const int current = count.Value();
    if (Engine::UI::Text* label = m_txtRemainCount.Get()) {
        std::string text = ReplaceAll(m_szRemainCountFormat, SYMBOL_CUR_VALUE, std::to_string(current));
        label->text(ReplaceAll(std::move(text), SYMBOL_MAX_VALUE, std::to_string(m_dailyCount->defaultValue())));
    }
    if (Engine::SceneObject* inCount = m_objInCount.Get())
        inCount->SetActive(current > 0);
    if (Engine::SceneObject* noCount = m_objNoCount.Get())
        noCount->SetActive(current <= 0);
}

void UIButtonRvDailyCount::OnRemainInitSeconds(ObservableType::ObEncInt& seconds) {
    if (Engine::UI::Text* label = m_txtInitTime.Get())
        label->text(IntExtensions::FromSecondsToText(seconds.Value(), TimeFormat::DefaultHours()));
}

} // namespace Tolvan
