#include "platform/crypto/SecureRandom.h"

#include <sodium.h>

#include <cstdlib>

namespace Platform {

namespace {
void EnsureSodium() {
    // sodium_init is idempotent and thread-safe; a failure leaves no safe random source at all.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort();
}
} // namespace

void SecureRandomBytes(void* out, std::size_t size) {
    EnsureSodium();
    randombytes_buf(out, size);
}

std::uint64_t SecureRandom64() {
    std::uint64_t value = 0;
    SecureRandomBytes(&value, sizeof value);
    return value;
}

} // namespace Platform
