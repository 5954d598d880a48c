#pragma once
// The spelt-out duration formats by language: Korean and simplified Chinese have their own,
// every other language (traditional Chinese and Japanese included) writes English. Kept beside
// the localiser rather than with TimeFormat, because the UI's popups sit on the time manager.

#include "framework/time/TimeFormat.h"
#include "framework/ui/StringLocalizer.h"

namespace Tolvan {

class LocalizedTimeFormat {
public:
    // KoreanFullText, ChineseFullText or EnglishFullText for `argLanguage`.
    static const TimeFormat& GetFullFormat(StringLocalizer::LANGUAGE argLanguage);
    // The same for the localiser's current language.
    static const TimeFormat& GetFullFormat();
    // The ...Milli formats by the same rule.
    static const TimeFormat& GetFullFormatMilli(StringLocalizer::LANGUAGE argLanguage);
    static const TimeFormat& GetFullFormatMilli();
};

} // namespace Tolvan
