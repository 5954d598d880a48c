/*
 * Bounds the values a clip is made from, so its users can rely on a finite length.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The finite test has to come first: std::max(NaN, 0.0f) returns NaN. Infinity becomes 0 too.
AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, std::uint64_t data, int channels)
    : m_name(std::move(name)), m_length(std::isfinite(lengthSeconds) ? std::max(lengthSeconds, 0.0f) : 0.0f),
      m_frequency(std::max(frequency, 1)), m_channels(std::max(channels, 1)), m_data(data) {}

AudioClipRef AudioClip::Create(std::string name, float lengthSeconds, int frequency, std::uint64_t data,
                               int channels) {
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds, frequency, data, channels);
}

std::int64_t AudioClip::samples() const {
    // Worked in double, since float holds whole numbers exactly only up to 16777216.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(m_length) * m_frequency));
}

} // namespace Engine
