// The patterns FontLookup asks for, the same in the native and the browser form.
#include "platform/fonts/FontLookup.h"

#include <string>

namespace Platform {

std::string FontLookup::PatternForLanguage(std::string_view language) {
    std::string pattern = "sans-serif";
    if (!language.empty()) {
        pattern += ":lang=";
        pattern += language;
    }
    return pattern;
}

std::optional<FontFace> FontLookup::ForLanguage(std::string_view language) const {
    return Find(PatternForLanguage(language));
}

} // namespace Platform
