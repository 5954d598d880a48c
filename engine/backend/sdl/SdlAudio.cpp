#include "engine/backend/sdl/SdlAudio.h"

#include "engine/audio/MixLimiter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace Engine::Sdl {

namespace {

// Clip handles are unique in the process, so a clip of a closed device never names another's.
std::uint64_t NextClipHandle() {
    static std::uint64_t next = 0;
    return ++next;
}

struct ClipSamples {
    std::vector<Uint8> bytes; // in the mixer's format
    Mix_Chunk* chunk = nullptr;
};

struct Voice {
    int channel = -1;
    std::uint64_t clip = 0;
    Mix_Chunk* partial = nullptr; // a chunk over the tail of the clip, for a start part-way in
    bool loop = false;
    bool paused = false; // by Pause
    bool held = false;   // by pitch 0
    bool looping = false; // the mixer itself repeats the channel
    Uint64 loopStart = 0; // SDL ticks (ms) when the mixer began repeating
};

int ToMixVolume(float volume) { return static_cast<int>(std::lrint(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer sums its channels in float, so a loud sum reaches the limiter whole instead of
// being cut off at full scale on the way.
constexpr Uint16 kMixFormat = AUDIO_F32SYS;

bool OpenMixer(const AudioDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(desc.frequency, kMixFormat, desc.channels, desc.bufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The mixer thread's last step over each chunk of the final mix.
void LimitFinalMix(void* limiter, Uint8* stream, int bytes) {
    auto* self = static_cast<MixLimiter*>(limiter);
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(self->channels());
    self->Process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

} // namespace

struct SdlAudio::State {
    AudioDesc desc;
    bool fallback = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::unique_ptr<MixLimiter> limiter; // used by the mixer thread only, while installed
    std::unordered_map<std::uint64_t, ClipSamples> clips;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<VoiceId> channelVoice; // the voice each mixer channel plays now, 0 for none
    VoiceId nextVoice = 0;

    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        if (it == voices.end())
            return nullptr;
        Voice& v = it->second;
        if (channelVoice[static_cast<std::size_t>(v.channel)] != id)
            return nullptr;
        return &v;
    }

    void Release(VoiceId id) {
        auto it = voices.find(id);
        if (it == voices.end())
            return;
        const auto channel = static_cast<std::size_t>(it->second.channel);
        if (channelVoice[channel] == id) {
            Mix_HaltChannel(it->second.channel);
            channelVoice[channel] = 0;
        }
        if (it->second.partial)
            Mix_FreeChunk(it->second.partial); // frees only the chunk, not the clip's samples
        voices.erase(it);
    }

    bool Sounding(const Voice& v) const { return v.paused || v.held || Mix_Playing(v.channel) != 0; }

    // The voice reached the end of a part-way start (or was switched to loop): loop it whole.
    void ContinueLoop(VoiceId id, Voice& v) {
        if (v.partial) {
            Mix_FreeChunk(v.partial);
            v.partial = nullptr;
        }
        const ClipSamples& samples = clips.at(v.clip);
        const int volume = Mix_Volume(v.channel, -1);
        if (Mix_PlayChannel(v.channel, samples.chunk, -1) == v.channel) {
            Mix_Volume(v.channel, volume);
            v.looping = true;
            v.loopStart = SDL_GetTicks64();
        } else {
            Release(id);
        }
    }
};

std::unique_ptr<SdlAudio> SdlAudio::Open(const AudioDesc& desc) {
    auto state = std::make_unique<State>();
    state->desc = desc;
    if (!OpenMixer(desc)) {
        const std::string why = SDL_GetError();
        // SDL does not fall back to a silent driver by itself: ask for it outright.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenMixer(desc);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            std::fprintf(stderr, "zibber: no audio (%s), not even the dummy driver: %s\n", why.c_str(), SDL_GetError());
            return nullptr;
        }
        std::fprintf(stderr, "zibber: no audio device (%s); going on without sound\n", why.c_str());
        state->fallback = true;
    }
    Mix_QuerySpec(&state->frequency, &state->format, &state->channels);
    if (state->format == kMixFormat) {
        state->limiter = std::make_unique<MixLimiter>(state->frequency, state->channels);
        Mix_SetPostMix(&LimitFinalMix, state->limiter.get());
    }
    const int voices = Mix_AllocateChannels(std::max(desc.voices, 1));
    state->channelVoice.assign(static_cast<std::size_t>(voices), 0);
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(state)));
}

SdlAudio::SdlAudio(std::unique_ptr<State> state) : m_state(std::move(state)) {}

SdlAudio::~SdlAudio() {
    if (AudioDevice::current() == this)
        AudioDevice::current(nullptr);
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr); // waits for the mixer thread to leave the limiter
    for (auto& [id, voice] : m_state->voices)
        if (voice.partial)
            Mix_FreeChunk(voice.partial);
    for (auto& [handle, clip] : m_state->clips)
        Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipRef SdlAudio::Load(std::string name, const Synth::PcmBuffer& pcm) {
    State& s = *m_state;
    const float seconds = pcm.format.sampleRate > 0
                              ? static_cast<float>(pcm.frames()) / static_cast<float>(pcm.format.sampleRate)
                              : 0.0f;
    if (pcm.empty())
        return AudioClip::Create(std::move(name), 0.0f, std::max(pcm.format.sampleRate, 1), 0,
                                 std::max(pcm.format.channels, 1));

    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = pcm.format.sampleFormat == Synth::SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(pcm.format.channels), pcm.format.sampleRate, s.format,
                          static_cast<Uint8>(s.channels), s.frequency) < 0) {
        std::fprintf(stderr, "zibber: cannot convert sound '%s': %s\n", name.c_str(), SDL_GetError());
        return AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate, 0, pcm.format.channels);
    }
    ClipSamples samples;
    cvt.len = static_cast<int>(pcm.bytes());
    samples.bytes.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    std::copy_n(static_cast<const Uint8*>(pcm.data()), pcm.bytes(), samples.bytes.begin());
    cvt.buf = samples.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        std::fprintf(stderr, "zibber: cannot convert sound '%s': %s\n", name.c_str(), SDL_GetError());
        return AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate, 0, pcm.format.channels);
    }
    samples.bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    samples.chunk = Mix_QuickLoad_RAW(samples.bytes.data(), static_cast<Uint32>(samples.bytes.size()));
    if (!samples.chunk)
        return AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate, 0, pcm.format.channels);
    const std::uint64_t handle = NextClipHandle();
    s.clips.emplace(handle, std::move(samples)); // the vector's buffer does not move with it
    return AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate, handle, pcm.format.channels);
}

AudioClipRef SdlAudio::Load(std::string name, const Synth::Sequence& sequence) {
    const Synth::Format format{m_state->frequency, std::min(m_state->channels, 2), Synth::SampleFormat::Int16};
    return Load(std::move(name), Synth::Render(sequence, format));
}

VoiceId SdlAudio::Play(const AudioClip& clip, const VoiceParams& params) {
    State& s = *m_state;
    auto found = s.clips.find(clip.data());
    if (found == s.clips.end())
        return 0;
    Mix_Chunk* chunk = found->second.chunk;
    Mix_Chunk* partial = nullptr;
    if (params.startTime > 0.0f) {
        // Start part-way: a chunk over the clip's tail, on whole sample frames.
        const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(s.format) / 8 * s.channels);
        const auto skip = static_cast<std::size_t>(static_cast<double>(params.startTime) * s.frequency) * frameBytes;
        const std::size_t size = found->second.bytes.size();
        if (skip >= size && !params.loop)
            return 0; // nothing left to play
        if (skip < size) {
            partial = Mix_QuickLoad_RAW(found->second.bytes.data() + skip, static_cast<Uint32>(size - skip));
            chunk = partial ? partial : chunk;
        }
    }
    const bool mixerLoops = params.loop && partial == nullptr;
    const int channel = Mix_PlayChannel(-1, chunk, mixerLoops ? -1 : 0);
    if (channel < 0) {
        if (partial)
            Mix_FreeChunk(partial);
        return 0; // every voice is busy
    }
    // A voice whose channel the mixer reused ends its record here.
    if (VoiceId old = s.channelVoice[static_cast<std::size_t>(channel)]) {
        s.channelVoice[static_cast<std::size_t>(channel)] = 0;
        s.Release(old);
    }
    Mix_Volume(channel, ToMixVolume(params.volume));
    const VoiceId id = ++s.nextVoice == 0 ? ++s.nextVoice : s.nextVoice;
    Voice voice;
    voice.channel = channel;
    voice.clip = clip.data();
    voice.partial = partial;
    voice.loop = params.loop;
    voice.looping = mixerLoops;
    voice.loopStart = SDL_GetTicks64();
    s.channelVoice[static_cast<std::size_t>(channel)] = id;
    s.voices.emplace(id, voice);
    if (params.pitch <= 0.0f) {
        s.voices[id].held = true;
        Mix_Pause(channel);
    }
    return id;
}

void SdlAudio::Stop(VoiceId voice) {
    if (m_state->Find(voice))
        m_state->Release(voice);
}

void SdlAudio::Pause(VoiceId voice) {
    if (Voice* v = m_state->Find(voice)) {
        v->paused = true;
        Mix_Pause(v->channel);
    }
}

void SdlAudio::Resume(VoiceId voice) {
    if (Voice* v = m_state->Find(voice)) {
        v->paused = false;
        if (!v->held)
            Mix_Resume(v->channel);
    }
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = m_state->Find(voice))
        Mix_Volume(v->channel, ToMixVolume(volume));
}

void SdlAudio::SetPitch(VoiceId voice, float pitch) {
    Voice* v = m_state->Find(voice);
    if (!v)
        return;
    v->held = pitch <= 0.0f;
    if (v->held)
        Mix_Pause(v->channel);
    else if (!v->paused)
        Mix_Resume(v->channel);
}

void SdlAudio::SetLoop(VoiceId voice, bool loop) {
    Voice* v = m_state->Find(voice);
    if (!v || v->loop == loop)
        return;
    v->loop = loop;
    if (!loop && v->looping) {
        // The mixer cannot stop repeating a channel: end it where the current pass ends, reckoned
        // from when the loop began (time spent paused is not counted out, so it may end early).
        const ClipSamples& samples = m_state->clips.at(v->clip);
        const std::size_t frameBytes =
            static_cast<std::size_t>(SDL_AUDIO_BITSIZE(m_state->format) / 8 * m_state->channels);
        const auto passMs = static_cast<Uint64>(static_cast<double>(samples.bytes.size() / frameBytes) * 1000.0 /
                                                m_state->frequency);
        const Uint64 elapsed = SDL_GetTicks64() - v->loopStart;
        const Uint64 left = passMs > 0 ? passMs - elapsed % passMs : 0;
        Mix_ExpireChannel(v->channel, static_cast<int>(std::max<Uint64>(left, 1)));
        v->looping = false;
    }
    // Switched on: Update continues the voice as a loop when its current pass ends.
}

void SdlAudio::Update() {
    State& s = *m_state;
    std::vector<VoiceId> ended;
    std::vector<VoiceId> continued;
    for (auto& [id, v] : s.voices) {
        const bool current = s.channelVoice[static_cast<std::size_t>(v.channel)] == id;
        if (current && s.Sounding(v))
            continue;
        (current && v.loop && !v.looping ? continued : ended).push_back(id);
    }
    for (VoiceId id : ended)
        s.Release(id);
    for (VoiceId id : continued)
        s.ContinueLoop(id, s.voices.at(id));
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = m_state->Find(voice);
    return v && m_state->Sounding(*v);
}

int SdlAudio::activeVoices() const {
    int count = 0;
    for (const auto& [id, v] : m_state->voices)
        count += m_state->channelVoice[static_cast<std::size_t>(v.channel)] == id && m_state->Sounding(v);
    return count;
}

float SdlAudio::VolumeOf(VoiceId voice) const {
    const Voice* v = m_state->Find(voice);
    return v ? static_cast<float>(Mix_Volume(v->channel, -1)) / MIX_MAX_VOLUME : -1.0f;
}

std::string SdlAudio::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

bool SdlAudio::isFallback() const { return m_state->fallback; }
int SdlAudio::frequency() const { return m_state->frequency; }
int SdlAudio::channels() const { return m_state->channels; }

} // namespace Engine::Sdl
