// Banned-word masking over arbitrary bytes: the part before the first NUL byte is one banned-word
// table, the rest is player text. Masking must end and never leave a banned word that an exact
// search still finds (words holding a '*' aside: a later word's mask may complete them, since
// the words are masked one after another in table order; and byte strings that are not UTF-8
// text, which an exact search may find inside another character's bytes).
#include "framework/ui/StringLocalizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3Fu);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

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
        const bool checked = word.find(StringLocalizer::SUBSTITION_CHAR) == std::string::npos && IsUtf8(word);
        if (checked && masked.find(word) != std::string::npos)
            std::abort();
    }
    return 0;
}
