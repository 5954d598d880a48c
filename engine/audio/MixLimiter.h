#pragma once
// The limiter on the final mix: whatever the voices sum to, no output sample goes beyond the
// ceiling, so nothing clips when an effect lands on loud music. The signal runs through a short
// look-ahead delay; the gain falls as a peak enters the look-ahead and has reached what the peak
// needs when it leaves, so there is neither an overshoot nor a gain step; it then recovers over
// the release time, so a loud passage is not pumped. The gain is shared by every channel (the
// image does not shift). A mix below the ceiling passes unchanged, only delayed. Pure computation
// on interleaved float samples; one thread (the mixer's) calls it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class MixLimiter {
public:
    struct Settings {
        float ceiling = 0.98f;           // largest absolute output sample, share of full scale
        float lookAheadSeconds = 0.002f; // delay, and the time the gain takes to fall
        float releaseSeconds = 0.1f;     // time constant of the gain's recovery
    };

    // A limiter for `channels` interleaved channels at `sampleRate` frames per second (both at
    // least 1).
    MixLimiter(int sampleRate, int channels, Settings settings);
    MixLimiter(int sampleRate, int channels) : MixLimiter(sampleRate, channels, Settings{}) {}

    // Limits `frames` frames in place; the output lags the input by latencyFrames(). Allocates
    // nothing.
    void Process(float* samples, std::size_t frames);

    // Interleaved channels per frame.
    int channels() const { return static_cast<int>(m_channels); }
    // Frames of delay the look-ahead adds.
    std::size_t latencyFrames() const { return m_lookAhead; }
    // The gain applied to the last frame written (1 = untouched).
    double gain() const { return m_gain; }
    const Settings& settings() const { return m_settings; }

private:
    // The smallest gain any frame still inside the look-ahead needs, over the frames
    // [index - lookAhead, index], kept as a queue of rising needs.
    double WindowNeed(std::uint64_t index, double need);

    Settings m_settings;
    std::size_t m_channels;
    std::size_t m_lookAhead;
    double m_releaseStep; // share of the way back to the window's need per frame

    std::vector<float> m_delay; // lookAhead frames of input, a ring
    std::size_t m_delayAt = 0;

    struct Need {
        std::uint64_t index;
        double gain;
    };
    std::vector<Need> m_needs; // a ring of lookAhead + 1 entries
    std::size_t m_needsFront = 0;
    std::size_t m_needsCount = 0;

    double m_released = 1.0;      // the needed gain after the release
    std::vector<double> m_recent; // the last lookAhead released gains, a ring, averaged
    std::size_t m_recentAt = 0;
    double m_recentSum = 0.0;

    std::uint64_t m_frame = 0;
    double m_gain = 1.0;
};

} // namespace Engine
