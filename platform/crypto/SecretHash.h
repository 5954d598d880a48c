#pragma once
// Checking a machine-made account secret without keeping it: the server stores only the BLAKE2b
// hash of the secret, keyed by a hash of the account id so that equal secrets of two accounts
// hash apart. The secrets are 256-bit random values, so a fast hash gives nothing away that a
// slow password hash would guard; it keeps every authenticated request cheap. Thread-safe.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

// The 32-byte hash that stands in for `secret` of account `accountId`.
std::vector<std::uint8_t> HashAccountSecret(std::string_view accountId, std::string_view secret);

// Whether `secret` hashes to `storedHash` for `accountId`, compared in constant time.
bool AccountSecretMatches(std::string_view accountId, std::string_view secret,
                          std::span<const std::uint8_t> storedHash);

} // namespace Platform
