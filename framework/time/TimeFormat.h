#pragma once
// How a duration is written: the number pattern of each unit (NumberPattern), the largest unit
// shown (larger ones are folded into it), the smallest unit shown even when its count is 0, and
// whether seconds are rounded up to a whole number. Immutable; the ready-made formats live for
// the process. The formats by language are in framework/ui (LocalizedTimeFormat), as the
// localiser sits above the time subsystem.

#include "framework/time/NumberPattern.h"

#include <cstdint>
#include <string>

namespace Tolvan {

class TimeFormat {
public:
    enum class Unit : std::int32_t { NONE = 0, SECOND = 1, MINUTE = 2, HOUR = 3, DAY = 4, FULL = 5 };

    // The unit minimum is stored as the smaller of argMinUnit and argMaxUnit.
    TimeFormat(std::string argDays, std::string argHours, std::string argMinutes, std::string argSeconds,
               Unit argMaxUnit, Unit argMinUnit, bool argCeilSeconds);

    // The number pattern of each unit.
    const std::string& days() const { return m_szDays; }
    const std::string& hours() const { return m_szHours; }
    const std::string& minutes() const { return m_szMinutes; }
    const std::string& seconds() const { return m_szSeconds; }
    Unit unitMax() const { return m_unitMax; }
    Unit unitMin() const { return m_unitMin; }
    bool ceilSeconds() const { return m_bCeilSeconds; }

    // Appends the unit counts written left to right: units above unitMax are folded into it,
    // a count of 0 shows only down to unitMin, seconds are rounded up when ceilSeconds.
    void AppendText(int iDays, int iHours, int iMinutes, float fSeconds, std::string& out) const;

    // The ready-made formats, "1D 1:01:01"-like or spelt out by language.
    static const TimeFormat& Default();
    static const TimeFormat& DefaultHours();
    static const TimeFormat& DefaultFullMilli();
    static const TimeFormat& KoreanFullText();
    static const TimeFormat& KoreanFullTextMilli();
    static const TimeFormat& KoreanDay();
    static const TimeFormat& KoreanDayMin();
    static const TimeFormat& EnglishFullText();
    static const TimeFormat& EnglishFullTextMilli();
    static const TimeFormat& ChineseFullText();
    static const TimeFormat& ChineseFullTextMilli();

private:
    // One unit's step: above the largest unit shown, its count passes on as `perSmaller` times
    // as many of the next smaller unit (the answer); otherwise a count above 0 is written, and a
    // 0 only down to the smallest unit shown, and nothing passes on.
    std::int64_t FoldOrAppend(std::int64_t count, Unit unit, std::int64_t perSmaller, const NumberPattern& pattern,
                              std::string& out) const;

    std::string m_szDays;
    std::string m_szHours;
    std::string m_szMinutes;
    std::string m_szSeconds;
    Unit m_unitMax;
    Unit m_unitMin;
    bool m_bCeilSeconds;
    NumberPattern m_patternDays;
    NumberPattern m_patternHours;
    NumberPattern m_patternMinutes;
    NumberPattern m_patternSeconds;
};

} // namespace Tolvan
