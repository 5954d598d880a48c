#pragma once
// Cryptographically strong random bytes from the operating system (libsodium). Thread-safe.

#include <cstddef>
#include <cstdint>

namespace Platform {

// Fills `size` bytes at `out` with random bytes. Never fails once the library has started.
void SecureRandomBytes(void* out, std::size_t size);

// A uniformly random 64-bit value.
std::uint64_t SecureRandom64();

} // namespace Platform
