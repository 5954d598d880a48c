#pragma once
// Authenticated encryption and keyed hashing under a 256-bit secret key (libsodium:
// XChaCha20-Poly1305 and BLAKE2b). Keys live only in memory or in a key file (KeyFile.h); none
// is ever built into the code. Thread-safe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// A 256-bit secret key.
using SecretKey = std::array<std::uint8_t, 32>;

// Bytes a sealed message adds to its plain text: the 24-byte nonce in front, the 16-byte tag after.
inline constexpr std::size_t kSealOverhead = 24 + 16;

// A fresh random key.
SecretKey RandomSecretKey();

// An independent key for one purpose, derived from `master` by number and an eight-character
// context; equal inputs give equal keys.
SecretKey DeriveSubkey(const SecretKey& master, std::uint64_t subkeyId, const char (&context)[9]);

// The keyed BLAKE2b hash of `message`, `outSize` bytes (16 to 64).
std::vector<std::uint8_t> KeyedHash(const SecretKey& key, std::span<const std::uint8_t> message,
                                    std::size_t outSize = 32);

// Encrypts `plain` under a fresh random nonce and authenticates it together with `associated`
// (authenticated, not stored). The result is nonce, cipher text and tag.
std::vector<std::uint8_t> Seal(const SecretKey& key, std::span<const std::uint8_t> plain,
                               std::span<const std::uint8_t> associated);

// The plain text of a message made by Seal with the same key and associated data; nullopt when
// the message was changed in any byte, cut short, or sealed with other key or associated data.
std::optional<std::vector<std::uint8_t>> Open(const SecretKey& key, std::span<const std::uint8_t> sealed,
                                              std::span<const std::uint8_t> associated);

} // namespace Platform
