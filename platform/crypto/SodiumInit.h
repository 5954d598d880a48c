#pragma once
// Internal to platform/crypto: starts libsodium once before any call into it.

namespace Platform {

// Idempotent and thread-safe; aborts when the library cannot start (there is then no safe
// random source at all).
void EnsureSodium();

} // namespace Platform
