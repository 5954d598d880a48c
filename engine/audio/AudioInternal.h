#pragma once
// Internal to engine/audio. Tests may reach in.

#include <cstdint>

namespace Engine::detail {
// Rises whenever AudioDevice::current changes, so voices of an earlier device are never used.
std::uint64_t AudioDeviceEpoch();
} // namespace Engine::detail
