/*
 * Writes a duration given as days, hours, minutes and seconds as text, largest unit first.
 * AppendText runs a carry through the units: a unit above the format's largest hands its count
 * down as smaller units, and the others are written by their pattern or left out. The ready-made
 * formats are shared constants, each built on the first call of its function.
 */
#include "framework/time/TimeFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tolvan {

// The patterns are built from the stored strings, because the arguments have been moved from by
// then. This relies on the class declaring the strings before the patterns, as members are
// initialised in declaration order.
TimeFormat::TimeFormat(std::string argDays, std::string argHours, std::string argMinutes, std::string argSeconds,
                       Unit argMaxUnit, Unit argMinUnit, bool argCeilSeconds)
    : m_szDays(std::move(argDays)), m_szHours(std::move(argHours)), m_szMinutes(std::move(argMinutes)),
      m_szSeconds(std::move(argSeconds)), m_unitMax(argMaxUnit), m_unitMin(std::min(argMinUnit, argMaxUnit)),
      m_bCeilSeconds(argCeilSeconds), m_patternDays(m_szDays), m_patternHours(m_szHours),
      m_patternMinutes(m_szMinutes), m_patternSeconds(m_szSeconds) {}

std::int64_t TimeFormat::FoldOrAppend(std::int64_t count, Unit unit, std::int64_t perSmaller,
                                      const NumberPattern& pattern, std::string& out) const {
    // With MINUTE as the largest unit, 1 day 1 hour 1 minute arrives here as 24 + 1 = 25 hours,
    // goes on as 25 * 60 = 1500 minutes and is written as 1501 minutes.
    if (m_unitMax < unit)
        return count * perSmaller;
    // A negative count matches neither branch, so it writes nothing and passes nothing on.
    if (count > 0)
        pattern.Append(static_cast<double>(count), out);
    else if (count == 0 && m_unitMin >= unit)
        pattern.Append(0, out);
    return 0;
}

void TimeFormat::AppendText(int iDays, int iHours, int iMinutes, float fSeconds, std::string& out) const {
    // The carry holds the counts of the units folded so far, in the unit of the running step;
    // 64 bits, so folding many days into minutes or seconds cannot overflow.
    std::int64_t carry = 0;
    if (m_unitMax >= Unit::DAY) {
        if (iDays > 0)
            m_patternDays.Append(iDays, out);
        else if (m_unitMin >= Unit::DAY)
            m_patternDays.Append(0, out);
    } else if (iDays > 0) {
        carry = static_cast<std::int64_t>(iDays) * 24;
    }

    carry = FoldOrAppend(iHours + carry, Unit::HOUR, 60, m_patternHours, out);
    carry = FoldOrAppend(iMinutes + carry, Unit::MINUTE, 60, m_patternMinutes, out);

    float seconds = fSeconds + static_cast<float>(carry);
    // With a minimum of NONE a zero duration appends no text at all; any other minimum still
    // writes the seconds as 0.
    if (seconds > 0.0f) {
        if (m_bCeilSeconds)
            seconds = std::ceil(seconds);
        m_patternSeconds.Append(seconds, out);
    } else if (m_unitMin > Unit::NONE) {
        m_patternSeconds.Append(0, out);
    }
}

// 1 day 2 hours 3 minutes 4.2 seconds gives "1D 2:03:05", the seconds being rounded up.
const TimeFormat& TimeFormat::Default() {
    static const TimeFormat format("0D ", "0:", "00:", "00", Unit::DAY, Unit::SECOND, true);
    return format;
}

// Days fold into hours: 1 day 2 hours gives "26:00:00", where the MINUTE minimum keeps the zero
// minutes.
const TimeFormat& TimeFormat::DefaultHours() {
    static const TimeFormat format("0D ", "0:", "00:", "00", Unit::HOUR, Unit::MINUTE, true);
    return format;
}

const TimeFormat& TimeFormat::DefaultFullMilli() {
    static const TimeFormat format("0D", "0:", "00:", "0.##", Unit::FULL, Unit::NONE, false);
    return format;
}

const TimeFormat& TimeFormat::KoreanFullText() {
    static const TimeFormat format("0일", " 0시간", " 0분", " 0초", Unit::FULL, Unit::NONE, true);
    return format;
}

const TimeFormat& TimeFormat::KoreanFullTextMilli() {
    static const TimeFormat format("0일", "0시간", "0분", "0.#초", Unit::FULL, Unit::NONE, false);
    return format;
}

const TimeFormat& TimeFormat::KoreanDay() {
    static const TimeFormat format("0일", "0:", "00:", "00", Unit::DAY, Unit::SECOND, true);
    return format;
}

// Unlike in KoreanDay, the MINUTE minimum keeps zero minutes: 5 seconds gives "00:05" here and
// "05" there.
const TimeFormat& TimeFormat::KoreanDayMin() {
    static const TimeFormat format("0일", "0:", "00:", "00", Unit::DAY, Unit::MINUTE, true);
    return format;
}

const TimeFormat& TimeFormat::EnglishFullText() {
    static const TimeFormat format("0d", " 0h", " 0m", " 0s", Unit::FULL, Unit::NONE, true);
    return format;
}

const TimeFormat& TimeFormat::EnglishFullTextMilli() {
    static const TimeFormat format("0d", " 0h", " 0m", " 0.#s", Unit::FULL, Unit::NONE, false);
    return format;
}

const TimeFormat& TimeFormat::ChineseFullText() {
    static const TimeFormat format("0天", " 0小时", " 0分钟", " 0秒", Unit::FULL, Unit::NONE, true);
    return format;
}

const TimeFormat& TimeFormat::ChineseFullTextMilli() {
    static const TimeFormat format("0天", " 0小时", " 0分钟", " 0.#秒", Unit::FULL, Unit::NONE, false);
    return format;
}

} // namespace Tolvan
