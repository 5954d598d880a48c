/*
 * Supplies the counting rules for integer and money slides and the money text. At first use
 * InitializeText installs the class's LerpValue in the slot shared by its value type, and the
 * base's update calls it with the slide's start, destination and times.
 */
#include "framework/ui/UITextSlide.h"

#include "framework/base/NumberExtensions.h"

#include <cmath>

namespace Tolvan {

namespace {
// The slide's value at `now`: the destination once the duration has passed (or when it is 0 or
// less), the start before it begins, else start + step(progress, destination - start).
template <class T, class Step> T Slide(T start, T dest, float startTime, float duration, float now, Step step) {
    // The exact destination is returned at the end, because the base compares for equality to know
    // the slide has arrived.
    if (start == dest || duration <= 0.0f)
        return dest;
    const float t = (now - startTime) / duration;
    if (t >= 1.0f)
        return dest;
    if (t <= 0.0f)
        return start;
    return step(static_cast<double>(t));
}
} // namespace

int UITextSlideInt::LerpValue(int start, int dest, float startTime, float duration, float now) {
    return Slide(start, dest, startTime, duration, now, [start, dest](double t) {
        // The span is taken in doubles, as the difference of two ints can overflow. Halfway from 0
        // to 5 gives 2; from 5 to 0, floor(-2.5) = -3 also gives 2.
        const double span = static_cast<double>(dest) - static_cast<double>(start);
        return static_cast<int>(static_cast<double>(start) + std::floor(t * span));
    });
}

void UITextSlideInt::InitializeText() {
    s_lerpSlider() = &UITextSlideInt::LerpValue;
    UITextSlide::InitializeText();
}

double UITextSliderMoney::LerpValue(double start, double dest, float startTime, float duration, float now) {
    return Slide(start, dest, startTime, duration, now, [start, dest](double t) { return start + (dest - start) * t; });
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
    // Initialising first keeps InitializeText from running later; format and suffix must precede
    // SetValue, which writes the text.
    CheckInitialize();
    m_moneyFormatter = std::move(newFormat);
    UseMoneyFormat();
    m_szPostfix = std::move(newCurrency);
    SetValue(curValue);
}

void UITextSliderMoney::InitializeText() {
    s_lerpSlider() = &UITextSliderMoney::LerpValue;
    UITextSlide::InitializeText();
    // A formatter set before the first use is kept.
    if (!valueFormatter())
        UseMoneyFormat();
}

} // namespace Tolvan
