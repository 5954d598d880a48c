#pragma once
// Internal to platform/fonts: the characters of a UTF-8 text, for both forms of FontLookup.

#include <string_view>
#include <vector>

namespace Platform {

// The characters of a UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

} // namespace Platform
