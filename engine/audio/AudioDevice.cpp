#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioInternal.h"

namespace Engine {

namespace {
AudioDevice* g_device = nullptr;
std::uint64_t g_epoch = 1;
} // namespace

AudioDevice* AudioDevice::current() {
    return g_device;
}

void AudioDevice::current(AudioDevice* device) {
    if (device == g_device)
        return;
    g_device = device;
    ++g_epoch; // voices of the previous device mean nothing to the new one
}

std::uint64_t detail::AudioDeviceEpoch() {
    return g_epoch;
}

} // namespace Engine
