#pragma once
// The audio device on SDL2_mixer: clips are PCM buffers (from the synthesiser) converted once
// to the mixer's format; voices are mixer channels, so one-shots overlap up to the voice count,
// loops repeat seamlessly and each voice has its own volume. The mixer sums the voices in float
// and a limiter (MixLimiter) holds the final mix below full scale, so an effect that lands on loud
// music is turned down for a moment rather than clipped. Delays are the audio sources' own
// (they start a voice when their delay ends). Where the system has no usable audio device the
// dummy driver stands in, said in one line on stderr, so the game goes on silently.
// Main thread only; the mixer runs its own thread behind these calls.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/synth/Synth.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine::Sdl {

// How to open the mixer.
struct AudioDesc {
    int frequency = 48000;  // samples per second per channel
    int channels = 2;       // output channels
    int bufferFrames = 1024; // mixer chunk: latency against underruns
    int voices = 32;        // sounds at once; a Play beyond that answers 0
};

class SdlAudio final : public AudioDevice {
public:
    // Opens the audio device; when that fails, the dummy driver, after one stderr line. Nullptr
    // (after a line) only when not even the dummy driver opens.
    static std::unique_ptr<SdlAudio> Open(const AudioDesc& desc = {});
    // Stops every voice, frees every clip's samples and closes the mixer; clears
    // AudioDevice::current() when it is this device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Makes a clip of `pcm`, converted to the mixer's format now. The samples live as long as
    // this device; the clip's data() names them. An empty buffer gives a clip that plays nothing.
    AudioClipRef Load(std::string name, const Synth::PcmBuffer& pcm);
    // Renders a synthesiser description at the mixer's rate and makes a clip of it.
    AudioClipRef Load(std::string name, const Synth::Sequence& sequence);

    // AudioDevice. Play answers 0 for a clip this device did not load, or when every voice is
    // busy. Pitch is not resampled: a pitch of 0 holds the voice, any other plays at the clip's
    // rate. A loop started part-way plays the rest once, then loops from the beginning.
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;

    // Frees the records of voices that ended and continues loops that were started part-way or
    // switched on while playing. The SDL backend calls it every frame.
    void Update();

    // Whether the voice is sounding (or held by Pause) now.
    bool IsPlaying(VoiceId voice) const;
    // Voices sounding or held now.
    int activeVoices() const;
    // The voice's volume as the mixer holds it (0..1), or -1 for an unknown voice.
    float VolumeOf(VoiceId voice) const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;
    // Whether the dummy driver stands in for a device that could not be opened.
    bool isFallback() const;
    // The mixer's output rate and channel count.
    int frequency() const;
    int channels() const;

private:
    struct State;
    explicit SdlAudio(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace Engine::Sdl
