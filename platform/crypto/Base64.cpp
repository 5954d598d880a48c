#include "platform/crypto/Base64.h"

#include "platform/crypto/SodiumInit.h"

#include <sodium.h>

namespace Platform {

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return {};
    EnsureSodium();
    const std::size_t capacity = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(capacity, '\0');
    sodium_bin2base64(text.data(), capacity, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(capacity - 1); // the library writes a terminating NUL
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.empty())
        return std::vector<std::uint8_t>();
    EnsureSodium();
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    if (end != text.data() + text.size()) // trailing text the decoder stopped at
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace Platform
