/*
 * Runs sodium_init on first use; its "already started" result counts as success.
 */
#include "platform/crypto/SodiumInit.h"

#include <sodium.h>

#include <cstdlib>

namespace Platform {

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort();
}

} // namespace Platform
