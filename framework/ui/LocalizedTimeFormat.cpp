/*
 * Picks one of three ready-made formats by language, with one shared rule for the plain and the
 * millisecond variants. The overloads without an argument read the current language at each call,
 * so a reference kept across a language change still names the old format.
 */
#include "framework/ui/LocalizedTimeFormat.h"

namespace Tolvan {

namespace {

// Returns one of its own arguments by reference, so each must outlive the caller's use of the
// result.
const TimeFormat& ByLanguage(StringLocalizer::LANGUAGE language, const TimeFormat& korean, const TimeFormat& chinese,
                             const TimeFormat& english) {
    if (language == StringLocalizer::LANGUAGE::KOREAN)
        return korean;
    if (language == StringLocalizer::LANGUAGE::CHINESE_SIMPLIFIED)
        return chinese;
    return english;
}

} // namespace

const TimeFormat& LocalizedTimeFormat::GetFullFormat(StringLocalizer::LANGUAGE argLanguage) {
    return ByLanguage(argLanguage, TimeFormat::KoreanFullText(), TimeFormat::ChineseFullText(),
                      TimeFormat::EnglishFullText());
}

const TimeFormat& LocalizedTimeFormat::GetFullFormat() { return GetFullFormat(StringLocalizer::currentLanguage()); }

const TimeFormat& LocalizedTimeFormat::GetFullFormatMilli(StringLocalizer::LANGUAGE argLanguage) {
    return ByLanguage(argLanguage, TimeFormat::KoreanFullTextMilli(), TimeFormat::ChineseFullTextMilli(),
                      TimeFormat::EnglishFullTextMilli());
}

const TimeFormat& LocalizedTimeFormat::GetFullFormatMilli() {
    return GetFullFormatMilli(StringLocalizer::currentLanguage());
}

} // namespace Tolvan
