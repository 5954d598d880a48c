#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Engine {

MixLimiter::MixLimiter(int sampleRate, int channels, Settings settings)
    : m_settings(settings), m_channels(static_cast<std::size_t>(std::max(channels, 1))) {
    const double rate = std::max(sampleRate, 1);
    m_settings.ceiling = std::clamp(m_settings.ceiling, 1e-3f, 1.0f);
    m_lookAhead = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(m_settings.lookAheadSeconds * rate)));
    m_releaseStep = 1.0 - std::exp(-1.0 / (std::max(m_settings.releaseSeconds, 1e-4f) * rate));
    m_delay.assign(m_lookAhead * m_channels, 0.0f);
    m_needs.resize(m_lookAhead + 1);
    m_recent.assign(m_lookAhead, 1.0);
    m_recentSum = static_cast<double>(m_lookAhead);
}

double MixLimiter::WindowNeed(std::uint64_t index, double need) {
    const std::size_t capacity = m_needs.size();
    // Needs that are no smaller than the new one never decide the window again.
    while (m_needsCount > 0 && m_needs[(m_needsFront + m_needsCount - 1) % capacity].gain >= need)
        --m_needsCount;
    m_needs[(m_needsFront + m_needsCount) % capacity] = {index, need};
    ++m_needsCount;
    while (m_needs[m_needsFront].index + m_lookAhead < index) {
        m_needsFront = (m_needsFront + 1) % capacity;
        --m_needsCount;
    }
    return m_needs[m_needsFront].gain;
}

void MixLimiter::Process(float* samples, std::size_t frames) {
    const double ceiling = m_settings.ceiling;
    const double average = 1.0 / static_cast<double>(m_lookAhead);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * m_channels;
        double peak = 0.0;
        for (std::size_t c = 0; c < m_channels; ++c)
            peak = std::max(peak, static_cast<double>(std::fabs(frame[c])));
        const double need = peak > ceiling ? ceiling / peak : 1.0;

        // Every frame of the look-ahead window gets at most the gain that frame needs; falling
        // is at once, recovering follows the release.
        const double windowNeed = WindowNeed(m_frame, need);
        m_released = windowNeed < m_released ? windowNeed : m_released + (windowNeed - m_released) * m_releaseStep;

        // Averaging the last lookAhead of them turns the fall into a ramp that still meets the
        // need of the frame leaving the delay: each of them is at most that frame's need.
        m_recentSum += m_released - m_recent[m_recentAt];
        m_recent[m_recentAt] = m_released;
        if (++m_recentAt == m_lookAhead) {
            m_recentAt = 0;
            m_recentSum = std::accumulate(m_recent.begin(), m_recent.end(), 0.0); // no rounding drift
        }
        m_gain = std::min(1.0, m_recentSum * average);

        float* delayed = m_delay.data() + m_delayAt * m_channels;
        for (std::size_t c = 0; c < m_channels; ++c) {
            const float in = frame[c];
            frame[c] = static_cast<float>(delayed[c] * m_gain);
            delayed[c] = in;
        }
        m_delayAt = m_delayAt + 1 == m_lookAhead ? 0 : m_delayAt + 1;
        ++m_frame;
    }
}

} // namespace Engine
