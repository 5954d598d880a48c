#include "platform/crypto/Base64.h"

#include "platform/crypto/SodiumInit.h"

#include <sodium.h>

#include <array>

namespace Platform {

namespace {

constexpr std::uint8_t kNotInAlphabet = 0xff;

// The 6-bit value of each byte of the standard alphabet; kNotInAlphabet for every other byte.
// Decoding goes through this table rather than the crypto library's decoder, which reads every
// byte from 0x80 up as '/' and so lets a changed character pass as the original.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kNotInAlphabet;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

std::uint8_t SextetOf(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

} // namespace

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
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Padding: none, "=" or "==" at the very end, and only there.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t symbols = text.size() - padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(symbols * 3 / 4);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        const std::uint8_t sextet = SextetOf(text[i]);
        if (sextet == kNotInAlphabet)
            return std::nullopt;
        accumulator = (accumulator << 6) | sextet;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
            accumulator &= (1u << bits) - 1;
        }
    }
    // The bits left over must be zero, so that each byte sequence has exactly one text.
    if (accumulator != 0)
        return std::nullopt;
    return bytes;
}

} // namespace Platform
