#include "framework/ui/UITextSlide.h"

#include "framework/base/NumberExtensions.h"

#include <cmath>

namespace Tolvan {

namespace {
// The slide's progress at `now`, 0..1; 1 once the duration has passed or when it is 0 or less.
float Progress(float startTime, float duration, float now) {
    if (duration <= 0.0f)
        return 1.0f;
    const float t = (now - startTime) / duration;
    return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : t);
}
} // namespace

int UITextSlideInt::LerpValue(int start, int dest, float startTime, float duration, float now) {
    const float t = Progress(startTime, duration, now);
    if (start == dest || t >= 1.0f)
        return dest;
    if (t <= 0.0f)
        return start;
    const double span = static_cast<double>(dest) - static_cast<double>(start);
    return static_cast<int>(static_cast<double>(start) + std::floor(static_cast<double>(t) * span));
}

void UITextSlideInt::InitializeText() {
    s_lerpSlider() = &UITextSlideInt::LerpValue;
    UITextSlide::InitializeText();
}

double UITextSliderMoney::LerpValue(double start, double dest, float startTime, float duration, float now) {
    const float t = Progress(startTime, duration, now);
    if (start == dest || t >= 1.0f)
        return dest;
    if (t <= 0.0f)
        return start;
    return start + (dest - start) * static_cast<double>(t);
}

std::string UITextSliderMoney::MoneyText(double value) const {
    return (m_moneyFormatter ? m_moneyFormatter(value) : DoubleExtensions::ToStringWithComma(value)) + m_szPostfix;
}

void UITextSliderMoney::UseMoneyFormat() {
    const Engine::Ref<UITextSliderMoney> self(this);
    valueFormatter([self](double value) {
        const UITextSliderMoney* money = self.Get();
        return money != nullptr ? money->MoneyText(value) : std::string();
    });
}

void UITextSliderMoney::Initialize(double curValue, ValueFormatter newFormat, std::string newCurrency) {
    CheckInitialize();
    m_moneyFormatter = std::move(newFormat);
    UseMoneyFormat();
    m_szPostfix = std::move(newCurrency);
    SetValue(curValue);
}

void UITextSliderMoney::InitializeText() {
    s_lerpSlider() = &UITextSliderMoney::LerpValue;
    UITextSlide::InitializeText();
    if (!valueFormatter())
        UseMoneyFormat();
}

} // namespace Tolvan
