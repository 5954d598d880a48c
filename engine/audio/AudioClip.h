#pragma once
// A piece of sound the engine can play. The samples live elsewhere (a synthesiser or a decoder
// fills them and a backend uploads them); a clip only names them by an opaque handle that the
// audio backend understands. Shared and immutable once made: hold it by AudioClipRef.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip;
// A shared, read-only clip; nullptr stands for "no clip".
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Makes a clip. `lengthSeconds` below 0 counts as 0; `frequency` is samples per second per
    // channel (values below 1 count as 1); `data` is the backend's handle of the samples (0 for
    // none, as headless runs have).
    static AudioClipRef Create(std::string name, float lengthSeconds, int frequency, std::uint64_t data = 0,
                               int channels = 1);

    const std::string& name() const { return m_name; }
    // Duration in seconds at pitch 1.
    float length() const { return m_length; }
    // Sample rate, samples per second per channel.
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    // Sample frames in the clip: length x frequency, rounded.
    std::int64_t samples() const;
    // The backend's opaque handle of the sample data; 0 when there is none.
    std::uint64_t data() const { return m_data; }

    AudioClip(std::string name, float lengthSeconds, int frequency, std::uint64_t data, int channels);

private:
    std::string m_name;
    float m_length;
    int m_frequency;
    int m_channels;
    std::uint64_t m_data;
};

} // namespace Engine
