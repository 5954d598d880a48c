/*
 * Hashes in two steps, first the account id into a key and then the secret under that key.
 * Matching repeats both steps and compares the results, so the two functions cannot drift apart.
 */
#include "platform/crypto/SecretHash.h"

#include "platform/crypto/SodiumInit.h"

#include <sodium.h>

namespace Platform {

namespace {

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

std::vector<std::uint8_t> HashAccountSecret(std::string_view accountId, std::string_view secret) {
    EnsureSodium();
    unsigned char idKey[crypto_generichash_KEYBYTES];
    // Hashing turns an id of any length into a key of the fixed size the second call expects.
    crypto_generichash(idKey, sizeof idKey, Bytes(accountId), accountId.size(), nullptr, 0);
    std::vector<std::uint8_t> hash(crypto_generichash_BYTES);
    crypto_generichash(hash.data(), hash.size(), Bytes(secret), secret.size(), idKey, sizeof idKey);
    sodium_memzero(idKey, sizeof idKey);
    return hash;
}

bool AccountSecretMatches(std::string_view accountId, std::string_view secret,
                          std::span<const std::uint8_t> storedHash) {
    const std::vector<std::uint8_t> hash = HashAccountSecret(accountId, secret);
    // The sizes are compared first because sodium_memcmp reads hash.size() bytes from both sides.
    return storedHash.size() == hash.size() &&
           sodium_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

} // namespace Platform
