#pragma once
// A text in Korean and English, read from a JSON object {"kor": ..., "eng": ...} (mail and
// notices). Korean reads "kor"; every other language reads "eng".

#include "framework/ui/StringLocalizer.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

struct TextLanguage {
    std::string kor;
    std::string eng;

    const std::string& GetText(StringLocalizer::LANGUAGE language) const {
        return language == StringLocalizer::LANGUAGE::KOREAN ? kor : eng;
    }
    // The language's field of `text` read as such a JSON object; `text` itself when it is not
    // one; nullopt when the object lacks the field (or it is not a text).
    static std::optional<std::string> GetText(StringLocalizer::LANGUAGE language, std::string_view text);
};

} // namespace Tolvan
