/*
 * Wraps libsodium's random, key derivation, hashing and encryption calls, each preceded by
 * EnsureSodium. Seal and Open are a pair that must agree on one layout: nonce first, then cipher
 * text, then tag. Open takes the nonce from the message itself, so the caller has to supply only
 * the key and the same associated data.
 */
#include "platform/crypto/SecretBox.h"

#include "platform/crypto/SodiumInit.h"

#include <sodium.h>

#include <stdexcept>

namespace Platform {

// The header states these sizes as plain numbers; the build stops here if they ever differ from
// the library's own.
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES ==
              kSealOverhead);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == sizeof(SecretKey));
static_assert(crypto_kdf_KEYBYTES == sizeof(SecretKey));
// DeriveSubkey's context parameter has nine characters: these eight plus the terminating NUL of a
// string literal.
static_assert(crypto_kdf_CONTEXTBYTES == 8);

SecretKey RandomSecretKey() {
    EnsureSodium();
    SecretKey key;
    randombytes_buf(key.data(), key.size());
    return key;
}

SecretKey DeriveSubkey(const SecretKey& master, std::uint64_t subkeyId, const char (&context)[9]) {
    EnsureSodium();
    SecretKey subkey;
    crypto_kdf_derive_from_key(subkey.data(), subkey.size(), subkeyId, context, master.data());
    return subkey;
}

std::vector<std::uint8_t> KeyedHash(const SecretKey& key, std::span<const std::uint8_t> message,
                                    std::size_t outSize) {
    // Checked first because the hash call's return value is not examined, so a bad size would
    // otherwise go unreported.
    if (outSize < crypto_generichash_BYTES_MIN || outSize > crypto_generichash_BYTES_MAX)
        throw std::invalid_argument("KeyedHash: the hash size must be 16 to 64 bytes");
    EnsureSodium();
    std::vector<std::uint8_t> hash(outSize);
    crypto_generichash(hash.data(), hash.size(), message.data(), message.size(), key.data(), key.size());
    return hash;
}

std::vector<std::uint8_t> Seal(const SecretKey& key, std::span<const std::uint8_t> plain,
                               std::span<const std::uint8_t> associated) {
    EnsureSodium();
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    // For 100 plain bytes this is 140: nonce at 0 to 23, cipher text at 24 to 123, tag at 124 to
    // 139.
    std::vector<std::uint8_t> sealed(plain.size() + kSealOverhead);
    // The nonce is drawn straight into the front of the output and used from there. It must not
    // repeat under one key; 24 random bytes make that negligibly likely.
    randombytes_buf(sealed.data(), nonceSize);
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + nonceSize, &cipherLength, plain.data(),
                                               plain.size(), associated.data(), associated.size(), nullptr,
                                               sealed.data(), key.data());
    sealed.resize(nonceSize + static_cast<std::size_t>(cipherLength));
    return sealed;
}

std::optional<std::vector<std::uint8_t>> Open(const SecretKey& key, std::span<const std::uint8_t> sealed,
                                              std::span<const std::uint8_t> associated) {
    // Without this check the subtraction below would wrap around to a huge size. Exactly 40 bytes
    // is still valid in form: a sealed empty text.
    if (sealed.size() < kSealOverhead)
        return std::nullopt;
    EnsureSodium();
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> plain(sealed.size() - kSealOverhead);
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainLength, nullptr, sealed.data() + nonceSize, sealed.size() - nonceSize,
            associated.data(), associated.size(), sealed.data(), key.data()) != 0)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(plainLength));
    return plain;
}

} // namespace Platform
