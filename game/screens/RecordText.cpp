#include "game/screens/RecordText.h"

#include "framework/time/DurationText.h"
#include "framework/ui/StringLocalizer.h"

namespace Zibber {

namespace {

using Tolvan::TimeFormat;

// The spelt-out formats of the languages with hundredths, as the running time shows them: a
// result of 4.03 s must not read as "4s" after the timer showed 4.03.
const TimeFormat& KoreanRecord() {
    static const TimeFormat format("0일", "0시간", "0분", "0.##초", TimeFormat::Unit::FULL, TimeFormat::Unit::NONE,
                                   false);
    return format;
}
const TimeFormat& EnglishRecord() {
    static const TimeFormat format("0d", " 0h", " 0m", " 0.##s", TimeFormat::Unit::FULL, TimeFormat::Unit::NONE,
                                   false);
    return format;
}
const TimeFormat& ChineseRecord() {
    static const TimeFormat format("0天", " 0小时", " 0分钟", " 0.##秒", TimeFormat::Unit::FULL,
                                   TimeFormat::Unit::NONE, false);
    return format;
}

} // namespace

const TimeFormat& RecordText::PlayTimeFormat() {
    static const TimeFormat format("0D", "0:", "0:", "0.00", TimeFormat::Unit::MINUTE, TimeFormat::Unit::NONE, false);
    return format;
}

std::string RecordText::PlayTime(float seconds) {
    std::string text;
    Tolvan::FloatExtensions::AppendRemainSeconds(seconds, PlayTimeFormat(), text);
    return text;
}

const TimeFormat& RecordText::RecordFormat() {
    switch (Tolvan::StringLocalizer::currentLanguage()) {
    case Tolvan::StringLocalizer::LANGUAGE::KOREAN:
        return KoreanRecord();
    case Tolvan::StringLocalizer::LANGUAGE::CHINESE_SIMPLIFIED:
        return ChineseRecord();
    default:
        return EnglishRecord();
    }
}

std::string RecordText::Record(float seconds) {
    return Record(seconds, RecordFormat());
}

std::string RecordText::Record(float seconds, const TimeFormat& format) {
    if (!(seconds > 0.0f))
        return "0.00"; // no time yet reads as a zero time, not as nothing
    std::string text;
    Tolvan::FloatExtensions::AppendRemainSeconds(seconds, format, text);
    return text;
}

} // namespace Zibber
