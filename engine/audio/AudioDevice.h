#pragma once
// What an audio source asks of the sound hardware: voices that play a clip's samples. The SDL
// backend implements it; headless runs install none and the sources keep their state alone.
// Called on the main thread only; an implementation hands the work to its mixer thread itself.

#include <cstdint>

namespace Engine {

class AudioClip;

// A playing voice; 0 means none (the device could not start it).
using VoiceId = std::uint32_t;

// How a voice starts.
struct VoiceParams {
    float volume = 1.0f; // 0..1, mute and one-shot scale already applied
    float pitch = 1.0f;  // playback rate, 1 = normal
    bool loop = false;
    float startTime = 0.0f; // seconds into the clip
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the clip's samples; returns the voice, or 0 when it cannot play.
    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
    // Ends a voice and frees it. Unknown voices are ignored (so are the calls below).
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // The device the sources talk to, or nullptr (headless). Not owned: the backend that
    // installs it clears it before destroying it.
    static AudioDevice* current();
    static void current(AudioDevice* device);
};

} // namespace Engine
