/*
 * Native form without a mount step: `ready` runs synchronously, before MountDataFolder returns.
 */
#include "platform/storage/DurableWrites.h"

namespace Platform::DurableWrites {

void Flush() {}

bool MountDataFolder(const std::filesystem::path&, void (*ready)()) {
    if (ready != nullptr)
        ready();
    return true;
}

} // namespace Platform::DurableWrites
