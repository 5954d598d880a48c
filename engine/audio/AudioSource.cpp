/*
 * Runs one clock for the main clip and one for each one-shot, and passes changes on to device
 * voices when a device is installed. Enabled sources stand in a shared registry, whose single hook
 * calls AdvanceAll once a frame; Advance then moves the clocks, starts delayed clips and ends
 * finished ones. The clocks alone decide when a sound ends, as nothing is read back from the
 * device. A voice id is kept with the device epoch it was made under and is used only while that
 * epoch is current.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioInternal.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct Sources {
    std::vector<Ref<AudioSource>> enabled;
    HookId hook = 0;
};

Sources& Registry() {
    static Sources sources;
    return sources;
}

// The device that made a voice, or nullptr when it is gone or replaced.
AudioDevice* DeviceOf(VoiceId voice, std::uint64_t epoch) {
    // A new device may hand out the same id for another sound, so the epoch must match before the
    // id is used.
    if (voice == 0 || epoch != detail::AudioDeviceEpoch())
        return nullptr;
    return AudioDevice::current();
}

float Clamp(float value, float lo, float hi) {
    // NaN fails every comparison and could slip through a clamp, so it becomes the lower bound: a
    // pitch of NaN gives 0.
    return std::isnan(value) ? lo : Mathf::Clamp(value, lo, hi);
}

} // namespace

bool AudioSource::isPlaying() const {
    return !m_paused && (m_playing || !m_oneShots.empty());
}

float AudioSource::EffectiveVolume(float scale) const {
    // The product is clamped, not the scale, so a one-shot can be louder than its source: volume
    // 0.25 with scale 4 plays at 1.
    return m_mute ? 0.0f : Clamp(m_volume * scale, 0.0f, 1.0f);
}

// Starts at m_time, which lets time() use it to seek. Without a device the voice stays 0 and the
// clock runs alone.
void AudioSource::StartMainVoice() {
    m_voice = 0;
    AudioDevice* device = AudioDevice::current();
    if (device == nullptr || !m_clip)
        return;
    m_voice = device->Play(*m_clip, VoiceParams{EffectiveVolume(1.0f), m_pitch, m_loop, m_time});
    m_voiceEpoch = detail::AudioDeviceEpoch();
}

void AudioSource::StopMainVoice() {
    if (AudioDevice* device = DeviceOf(m_voice, m_voiceEpoch))
        device->Stop(m_voice);
    m_voice = 0;
}

void AudioSource::StopOneShots() {
    for (const OneShot& shot : m_oneShots)
        if (AudioDevice* device = DeviceOf(shot.voice, shot.deviceEpoch))
            device->Stop(shot.voice);
    m_oneShots.clear();
}

template <class Fn> void AudioSource::ForEachVoice(Fn&& call) const {
    if (AudioDevice* device = DeviceOf(m_voice, m_voiceEpoch))
        call(*device, m_voice, 1.0f);
    for (const OneShot& shot : m_oneShots)
        if (AudioDevice* device = DeviceOf(shot.voice, shot.deviceEpoch))
            call(*device, shot.voice, shot.volumeScale);
}

void AudioSource::ApplyVolume() {
    ForEachVoice([this](AudioDevice& device, VoiceId voice, float scale) {
        device.SetVolume(voice, EffectiveVolume(scale));
    });
}

// Setting the same clip again returns early and does not interrupt it. m_paused is left alone, so
// held one-shots stay held.
void AudioSource::clip(AudioClipRef value) {
    if (value == m_clip)
        return;
    StopMainVoice();
    m_playing = false;
    m_delay = 0.0f;
    m_time = 0.0f;
    m_clip = std::move(value);
}

void AudioSource::loop(bool value) {
    m_loop = value;
    if (AudioDevice* device = DeviceOf(m_voice, m_voiceEpoch))
        device->SetLoop(m_voice, value);
}

void AudioSource::pitch(float value) {
    m_pitch = Clamp(value, 0.0f, 3.0f);
    ForEachVoice([this](AudioDevice& device, VoiceId voice, float) { device.SetPitch(voice, m_pitch); });
}

void AudioSource::volume(float value) {
    m_volume = Clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::mute(bool value) {
    m_mute = value;
    ApplyVolume();
}

void AudioSource::time(float seconds) {
    const float length = m_clip ? m_clip->length() : 0.0f;
    m_time = Clamp(seconds, 0.0f, length);
    // During a pending delay there is no voice yet; the new m_time is then where the clip starts
    // once the delay runs out.
    if (DeviceOf(m_voice, m_voiceEpoch) != nullptr) { // the device has no seek: restart the voice there
        StopMainVoice();
        StartMainVoice();
        // The restarted voice would sound at once, so a paused source has to hold it again.
        if (m_paused)
            if (AudioDevice* device = DeviceOf(m_voice, m_voiceEpoch))
                device->Pause(m_voice);
    }
}

void AudioSource::UnPause() {
    if (!m_paused)
        return;
    m_paused = false;
    ForEachVoice([](AudioDevice& device, VoiceId voice, float) { device.Resume(voice); });
}

void AudioSource::Pause() {
    if (!isPlaying())
        return;
    m_paused = true;
    ForEachVoice([](AudioDevice& device, VoiceId voice, float) { device.Pause(voice); });
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled())
        return;
    // The old main voice is stopped before UnPause, which would otherwise resume it; only held
    // one-shots are resumed.
    StopMainVoice();
    m_time = 0.0f;
    m_delay = 0.0f;
    UnPause();
    m_playing = static_cast<bool>(m_clip);
    if (!m_playing)
        return;
    if (delaySeconds > 0.0f) // also false for NaN: start at once
        m_delay = delaySeconds;
    else
        StartMainVoice();
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled())
        return;
    OneShot shot;
    shot.clip = clip;
    shot.volumeScale = Clamp(volumeScale, 0.0f, 1e6f);
    if (AudioDevice* device = AudioDevice::current()) {
        shot.voice =
            device->Play(*clip, VoiceParams{EffectiveVolume(shot.volumeScale), m_pitch, false, 0.0f});
        shot.deviceEpoch = detail::AudioDeviceEpoch();
        if (m_paused && shot.voice != 0)
            device->Pause(shot.voice);
    }
    // Stored even when no voice was made, so the one-shot still counts in isPlaying and ends by
    // its own clock.
    m_oneShots.push_back(std::move(shot));
    ++m_oneShotCount;
}

void AudioSource::Stop() {
    StopMainVoice();
    StopOneShots();
    m_playing = false;
    m_paused = false;
    m_delay = 0.0f;
    m_time = 0.0f;
}

void AudioSource::Advance(float seconds) {
    // Written as a negated test so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0f) || m_paused)
        return;
    if (m_playing) {
        float step = seconds;
        if (m_delay > 0.0f) {
            if (seconds < m_delay) {
                m_delay -= seconds;
                step = -1.0f; // still waiting
            } else {
                // With 0.3 s of delay left and a step of 0.5 s, the clip gets the remaining 0.2 s
                // in this same frame.
                step = seconds - m_delay; // the part of the step after the delay ran out
                m_delay = 0.0f;
                StartMainVoice();
            }
        }
        if (step >= 0.0f) {
            // m_clip is set here: PlayDelayed sets m_playing only with a clip, and changing the
            // clip clears it.
            const float length = m_clip->length();
            m_time += step * m_pitch;
            if (m_time >= length) {
                if (m_loop && length > 0.0f) {
                    // Carries the overshoot into the next round: 2.2 s in a 2 s clip goes on at
                    // 0.2 s. The length test above keeps fmod from dividing by 0, which would give
                    // NaN.
                    m_time = std::fmod(m_time, length);
                } else {
                    StopMainVoice();
                    m_playing = false;
                    m_time = 0.0f;
                }
            }
        }
    }
    // One-shots take the full step, since the main clip's delay does not hold them.
    const float played = seconds * m_pitch;
    auto ended = [&](OneShot& shot) {
        shot.time += played;
        if (shot.time < shot.clip->length())
            return false;
        if (AudioDevice* device = DeviceOf(shot.voice, shot.deviceEpoch))
            device->Stop(shot.voice);
        return true;
    };
    // remove_if keeps the order of what remains, so oneShots() stays oldest first.
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(), ended), m_oneShots.end());
}

void AudioSource::AdvanceAll(float seconds) {
    for (const Ref<AudioSource>& ref : Registry().enabled)
        if (AudioSource* source = ref.Get())
            source->Advance(seconds);
}

void AudioSource::OnEnable() {
    Sources& sources = Registry();
    const Ref<AudioSource> self(this);
    // A second entry would advance this source twice per frame.
    if (std::find(sources.enabled.begin(), sources.enabled.end(), self) == sources.enabled.end())
        sources.enabled.push_back(self);
    if (sources.enabled.size() == 1) {
        // Installed while any source is enabled; a Runtime::Reset drops hooks, so it is made anew.
        Runtime::RemoveHook(sources.hook);
        // After time is sampled, so the frame's own real step is what the clocks advance by.
        sources.hook =
            Runtime::AddHook(FramePhase::Physics, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); });
    }
    if (m_playOnAwake && m_clip)
        Play();
}

void AudioSource::OnDisable() {
    // Stopping also rewinds, so a source enabled again does not go on from where it was.
    Stop();
    Sources& sources = Registry();
    sources.enabled.erase(std::remove(sources.enabled.begin(), sources.enabled.end(), Ref<AudioSource>(this)),
                          sources.enabled.end());
    if (sources.enabled.empty()) {
        Runtime::RemoveHook(sources.hook);
        sources.hook = 0;
    }
}

} // namespace Engine
