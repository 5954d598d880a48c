#pragma once
// A label that counts smoothly from one number to another over a duration, green while it rises
// and red while it falls, and takes its own colour back 0.2 s after it arrives. T is a number
// type (used with 32-bit integers and doubles); the concrete class installs how T counts.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/UIStatic.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace Tolvan {

template <class T> class UITextSlide : public CachedBehaviour {
public:
    // Writes a value as text.
    using ValueFormatter = std::function<std::string(T)>;
    // The value at `now` of a slide from `start` to `dest` begun at `startTime` over `duration`.
    using Lerp = T (*)(T start, T dest, float startTime, float duration, float now);

    // Scene settings.
    float m_fDuration = 1.0f;
    Engine::Color m_colPositive{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color m_colNegative{1.0f, 0.0f, 0.0f, 1.0f};
    bool m_bUnscaledTime = false;
    // The label; the one on this object when not set.
    Engine::Ref<Engine::UI::Text> m_text;

    // How T counts, one per value type (installed by the concrete class at its first use).
    static Lerp& s_lerpSlider() { return UIStatic<UITextSlide, Lerp>(); }

    Engine::UI::Text* uiText() const { return m_text.Get(); }
    float duration() const { return m_fDuration; }
    void duration(float value) { m_fDuration = value; }
    Engine::Color defaultColor() const { return m_colorDefault; }
    // Also colours the label.
    void defaultColor(Engine::Color value) {
        m_colorDefault = value;
        if (Engine::UI::Text* label = uiText())
            label->color(value);
    }
    Engine::Color positiveColor() const { return m_colPositive; }
    void positiveColor(Engine::Color value) { m_colPositive = value; }
    Engine::Color negativeColor() const { return m_colNegative; }
    void negativeColor(Engine::Color value) { m_colNegative = value; }
    bool unscaledTime() const { return m_bUnscaledTime; }
    void unscaledTime(bool value) { m_bUnscaledTime = value; }
    const ValueFormatter& valueFormatter() const { return m_valueFormatter; }
    void valueFormatter(ValueFormatter value) { m_valueFormatter = std::move(value); }
    T curValue() const { return m_curValue; }
    // Seconds on the clock the slide reads.
    float currentTime() const { return m_bUnscaledTime ? Engine::Time::unscaledTime() : Engine::Time::time(); }

    // Shows `newValue` at once.
    void SetValue(T newValue) {
        CheckInitialize();
        m_destValue = newValue;
        m_curValue = newValue;
        ApplyText();
    }
    // Slides from the current value.
    void SetDelayValue(T newValue) { SetDelayValue(m_curValue, newValue); }
    // Slides in green upwards, red downwards.
    void SetDelayValue(T startValue, T destValue) {
        CheckInitialize();
        const Engine::Color colour = destValue > startValue   ? m_colPositive
                                     : destValue < startValue ? m_colNegative
                                                              : m_colorDefault;
        SetDelayValue(startValue, destValue, colour);
    }
    // Nothing when start equals destination.
    void SetDelayValue(T startValue, T destValue, Engine::Color colValue) {
        if (startValue == destValue)
            return;
        SetValue(startValue);
        m_fStartTime = currentTime();
        m_startValue = startValue;
        m_destValue = destValue;
        m_colorDelay = colValue;
        m_fColorEndTime = m_fStartTime + m_fDuration + 0.2f;
    }
    // The label shows the current value through the formatter, or as plain text.
    void ApplyText() {
        if (Engine::UI::Text* label = uiText())
            label->text(m_valueFormatter ? m_valueFormatter(m_curValue) : PlainText(m_curValue));
    }
    void CheckInitialize() {
        if (m_bInitialized)
            return;
        m_bInitialized = true;
        InitializeText();
    }

    // The value's plain text (whole numbers without a point, others as short as they read back).
    static std::string PlainText(T value) {
        std::ostringstream text;
        text.precision(std::numeric_limits<T>::digits10);
        text << value;
        return text.str();
    }

protected:
    // Finds the label when unset and remembers its colour as the default.
    virtual void InitializeText() {
        if (m_text.Get() == nullptr)
            m_text = GetComponent<Engine::UI::Text>();
        if (const Engine::UI::Text* label = uiText())
            m_colorDefault = label->color();
    }

    void Update() override { UpdateValue(); }

    void UpdateValue() {
        const float now = currentTime();
        Engine::UI::Text* label = uiText();
        if (m_curValue == m_destValue) {
            if (now >= m_fColorEndTime) {
                m_fColorEndTime = std::numeric_limits<float>::max();
                if (label != nullptr)
                    label->color(m_colorDefault);
            }
            return;
        }
        const Lerp lerp = s_lerpSlider();
        const T value = lerp != nullptr ? lerp(m_startValue, m_destValue, m_fStartTime, m_fDuration, now) : m_destValue;
        if (value == m_curValue)
            return;
        m_curValue = value;
        ApplyText();
        if (label != nullptr)
            label->color(m_colorDelay);
    }

    Engine::Color m_colorDefault = Engine::Color::white();
    bool m_bInitialized = false;
    float m_fStartTime = 0.0f;
    T m_startValue{};
    T m_destValue{};
    T m_curValue{};
    float m_fColorEndTime = std::numeric_limits<float>::max();
    Engine::Color m_colorDelay = Engine::Color::white();
    ValueFormatter m_valueFormatter;
};

// An integer slide: whole steps, rounded down along the way.
class UITextSlideInt : public UITextSlide<int> {
public:
    static int LerpValue(int start, int dest, float startTime, float duration, float now);

protected:
    void InitializeText() override;
};

// A money slide: a double shown grouped without decimals (or by its own format) with a currency
// suffix.
class UITextSliderMoney : public UITextSlide<double> {
public:
    const std::string& currency() const { return m_szPostfix; }
    void currency(std::string value) { m_szPostfix = std::move(value); }

    // Sets the money format and the suffix, then shows `curValue`.
    void Initialize(double curValue, ValueFormatter newFormat, std::string newCurrency);
    // The money format or the grouped whole number, then the suffix.
    std::string MoneyText(double value) const;

    static double LerpValue(double start, double dest, float startTime, float duration, float now);

protected:
    void InitializeText() override;

private:
    void UseMoneyFormat();

    std::string m_szPostfix;
    ValueFormatter m_moneyFormatter;
};

// Writes a number into a label through its slide when it has one, else as plain text.
namespace UITextSliderExtensions {
template <class T> void SafeSetValue(Engine::UI::Text* text, T value) {
    if (text == nullptr)
        return;
    if (auto* slide = text->template GetComponent<UITextSlide<T>>())
        slide->SetValue(value);
    else
        text->text(UITextSlide<T>::PlainText(value));
}
template <class T> void SafeSetDelayValue(Engine::UI::Text* text, T startValue, T destValue) {
    if (text == nullptr)
        return;
    if (auto* slide = text->template GetComponent<UITextSlide<T>>())
        slide->SetDelayValue(startValue, destValue);
    else
        text->text(UITextSlide<T>::PlainText(destValue));
}
} // namespace UITextSliderExtensions

} // namespace Tolvan
