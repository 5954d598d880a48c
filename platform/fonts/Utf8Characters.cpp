/*
 * Decodes UTF-8 in one pass: the lead byte gives the length, then the continuation bytes and the
 * resulting value are checked.
 */
#include "platform/fonts/Utf8Characters.h"

namespace Platform {

// The characters of a UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot lead, such as a stray continuation byte; it keeps
        // valid false below.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1Fu)
                     : length == 3 ? (lead & 0x0Fu)
                                   : (lead & 0x07u);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The least value is looked up by length: C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach, so it is refused.
        valid = valid && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(valid ? c : 0xFFFD);
        // After a bad sequence only one byte is skipped, so E2 41 gives U+FFFD and then "A".
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}


} // namespace Platform
