// Banned-word masking over arbitrary bytes: the part before the first NUL byte is one banned-word
// table, the rest is player text. Masking must end and never leave a banned word that an exact
// search still finds (words holding a '*' aside: a later word's mask may complete them, since
// the words are masked one after another in table order; and byte strings that are not UTF-8
// text, which an exact search may find inside another character's bytes).
#include "framework/ui/StringLocalizer.h"
#include "platform/culture/Culture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos)
        return 0;
    using Tolvan::StringLocalizer;
    const std::string table = "KEY_TEXT,TEXT_ENG\r\n" + std::string(input.substr(0, split));
    StringLocalizer::ParseBannedWord(table, StringLocalizer::LANGUAGE::ENGLISH);
    const std::string masked = StringLocalizer::FilterBannedWord(input.substr(split + 1));
    for (const std::string& word : StringLocalizer::bannedWords()) {
        const bool checked = word.find(StringLocalizer::SUBSTITION_CHAR) == std::string::npos &&
                             Platform::Culture::IsValidUtf8(word);
        if (checked && masked.find(word) != std::string::npos)
            std::abort();
    }
    return 0;
}
