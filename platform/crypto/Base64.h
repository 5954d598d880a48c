#pragma once
// Base64 text of bytes in the standard alphabet with padding (RFC 4648, section 4). Thread-safe.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The padded standard Base64 text of `bytes`; empty for no bytes.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// The bytes of a padded standard Base64 text; nullopt for any other text (a character outside
// the alphabet, bytes from 0x80 up included, missing padding, white space, bits after the last
// byte that are not zero), so each byte sequence has exactly one text. An empty text gives no
// bytes.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

} // namespace Platform
