#pragma once
// A number shown on a text label that counts from its old value to its new one over a short
// time, tinted while it changes (positive or negative colour). The owner calls UpdateValue and
// UpdateColor every frame. Main thread only.
//
// The label is any type with text(std::string) and color() / color(Engine::Color), such as the
// UI toolkit's text label; it is borrowed for each call (nullptr is skipped).

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "framework/base/NumberExtensions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Tolvan {

class DelayValue {
public:
    // Turns the shown value into its text.
    using ValueFormatter = std::function<std::string(std::int64_t)>;

    // Seconds the count takes. 0 shows the new value at the next update.
    float duration() const { return m_fDuration; }
    void duration(float value) { m_fDuration = value; }
    // The colour when nothing changes, and while counting up or down.
    Engine::Color defaultColor() const { return m_colDefault; }
    void defaultColor(Engine::Color value) { m_colDefault = value; }
    Engine::Color positiveColor() const { return m_colPositive; }
    void positiveColor(Engine::Color value) { m_colPositive = value; }
    Engine::Color negativeColor() const { return m_colNegative; }
    void negativeColor(Engine::Color value) { m_colNegative = value; }
    // Counts in real time instead of game time (so it runs while the game is paused).
    bool unscaledTime() const { return m_bUnscaledTime; }
    void unscaledTime(bool value) { m_bUnscaledTime = value; }
    // Empty: the grouped number of the current culture.
    const ValueFormatter& valueFormatter() const { return m_valueFormatter; }
    void valueFormatter(ValueFormatter value) { m_valueFormatter = std::move(value); }
    // The value shown now.
    std::int64_t curValue() const { return m_iCurValue; }
    // Seconds on this value's clock: real time when unscaledTime, else game time.
    float currentTime() const { return m_bUnscaledTime ? Engine::Time::unscaledTime() : Engine::Time::time(); }

    // Counts from the shown value to iDestValue.
    void SetDelayValue(std::int64_t iDestValue) { SetDelayValue(m_iCurValue, iDestValue); }
    // Counts from iStartValue to iDestValue, tinted by the direction.
    void SetDelayValue(std::int64_t iStartValue, std::int64_t iDestValue) {
        const Engine::Color colValue = iStartValue < iDestValue   ? m_colPositive
                                       : iStartValue > iDestValue ? m_colNegative
                                                                  : m_colDefault;
        SetDelayValue(iStartValue, iDestValue, colValue);
    }
    // Counts from iStartValue to iDestValue, tinted colValue until 0.2 s after the count ends.
    // The shown value changes at the next UpdateValue.
    void SetDelayValue(std::int64_t iStartValue, std::int64_t iDestValue, Engine::Color colValue) {
        const float now = currentTime();
        m_fStartTime = now;
        m_iStartValue = iStartValue;
        m_iDestValue = iDestValue;
        m_colorDelay = colValue;
        m_fColorEndTime = now + m_fDuration + 0.2f;
    }

    // Shows iValue at once, with no count.
    template <class TText>
    void SetValue(std::int64_t iValue, TText* textUI) {
        m_iDestValue = iValue;
        m_iCurValue = iValue;
        ApplyText(textUI);
    }

    // Writes the shown value to the label.
    template <class TText>
    void ApplyText(TText* textUI) const {
        if (textUI == nullptr)
            return;
        textUI->text(m_valueFormatter ? m_valueFormatter(m_iCurValue) : LongExtensions::ToStringWithComma(m_iCurValue));
    }

    // Advances the count to the current time and writes the label when the shown value changed.
    template <class TText>
    void UpdateValue(TText* textUI) {
        if (m_iCurValue == m_iDestValue)
            return;
        const std::int64_t v = LerpValue(m_iStartValue, m_iDestValue, m_fStartTime, m_fDuration, currentTime());
        if (v == m_iCurValue)
            return;
        m_iCurValue = v;
        ApplyText(textUI);
    }

    // Tints the label while the count's colour lasts, defaultColor afterwards.
    template <class TText>
    void UpdateColor(TText* textUI) const {
        UpdateColor(textUI, m_colDefault);
    }
    // Tints the label while the count's colour lasts, colValue afterwards; the label is only
    // written when its colour differs.
    template <class TText>
    void UpdateColor(TText* textUI, Engine::Color colValue) const {
        if (textUI == nullptr)
            return;
        const Engine::Color wanted = currentTime() < m_fColorEndTime ? m_colorDelay : colValue;
        if (!(textUI->color() == wanted))
            textUI->color(wanted);
    }

    // The count at currentTime: iDestValue when the values are equal, fDuration <= 0 or the time
    // is up; iCurValue before fStartTime; else the difference times the elapsed share, cut
    // toward zero. Seconds throughout.
    static std::int64_t LerpValue(std::int64_t iCurValue, std::int64_t iDestValue, float fStartTime, float fDuration,
                                  float currentTime);

private:
    float m_fDuration = 0.0f;                          // seconds
    Engine::Color m_colDefault = Engine::Color::white();
    Engine::Color m_colPositive = Engine::Color::white();
    Engine::Color m_colNegative = Engine::Color::white();
    bool m_bUnscaledTime = false;
    float m_fStartTime = 0.0f;                         // seconds on currentTime's clock
    std::int64_t m_iStartValue = 0;
    std::int64_t m_iDestValue = 0;
    std::int64_t m_iCurValue = 0;
    float m_fColorEndTime = 0.0f;                      // seconds on currentTime's clock
    Engine::Color m_colorDelay = Engine::Color::white();
    ValueFormatter m_valueFormatter;
};

} // namespace Tolvan
