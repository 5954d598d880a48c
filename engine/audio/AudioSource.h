#pragma once
// A component that plays audio clips: one main clip (Play, PlayDelayed, loop, seek) and any
// number of overlapping one-shots (PlayOneShot). It keeps its own play clock, advanced once per
// frame by real (unscaled) time while it is enabled, so headless runs and tests can read every
// state; the current AudioDevice, when there is one, is told of each change. A disabled source
// or one on an inactive object is silent and refuses to play. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Engine {

class AudioSource final : public Behaviour {
public:
    // One one-shot that is still sounding.
    struct OneShot {
        AudioClipRef clip;
        float volumeScale = 1.0f;      // times the source's volume
        float time = 0.0f;             // seconds played so far
        VoiceId voice = 0;             // the device voice, 0 when none
        std::uint64_t deviceEpoch = 0; // which installed device made `voice`
    };

    AudioSource() = default;

    // The main clip. Assigning a different clip stops the main clip (one-shots go on).
    const AudioClipRef& clip() const { return m_clip; }
    void clip(AudioClipRef value);
    // The main clip starts again from its beginning when it ends.
    bool loop() const { return m_loop; }
    void loop(bool value);
    // Playback rate, 0..3 (clamped; reverse play is not supported); 1 is normal, 0 holds the
    // clocks. Applies to the one-shots too.
    float pitch() const { return m_pitch; }
    void pitch(float value);
    // Loudness 0..1 (clamped).
    float volume() const { return m_volume; }
    void volume(float value);
    // Silences the source without stopping its clock.
    bool mute() const { return m_mute; }
    void mute(bool value);
    // Play the main clip when the source becomes enabled on an active object (default true).
    bool playOnAwake() const { return m_playOnAwake; }
    void playOnAwake(bool value) { m_playOnAwake = value; }

    // True while the main clip plays or waits for its delay, or a one-shot sounds, and the
    // source is not paused.
    bool isPlaying() const;
    // Whether Pause() holds the source.
    bool isPaused() const { return m_paused; }
    // Seconds into the main clip (0 when stopped). Writing seeks, clamped to the clip's length.
    float time() const { return m_time; }
    void time(float seconds);
    // Seconds left before a PlayDelayed start (0 when none is pending).
    float delayRemaining() const { return m_delay; }

    // Starts the main clip from its beginning; un-pauses. Without a clip nothing plays.
    void Play();
    // As Play, after `delaySeconds` of real time (<= 0: at once). isPlaying is true meanwhile.
    void PlayDelayed(float delaySeconds);
    // Starts `clip` over whatever plays, at volume x volumeScale, without touching the main clip.
    // A missing clip is ignored.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot, and rewinds.
    void Stop();
    // Holds the main clip and the one-shots where they are; nothing while nothing plays.
    void Pause();
    // Resumes what Pause held.
    void UnPause();

    // The one-shots still sounding, oldest first. Transient: valid until the next change.
    const std::vector<OneShot>& oneShots() const { return m_oneShots; }
    // One-shots started since creation (ended ones included).
    std::uint64_t oneShotCount() const { return m_oneShotCount; }
    // The device voice of the main clip, 0 when none.
    VoiceId voice() const { return m_voice; }

    // Advances this source's clocks by `seconds` of real time. The frame hook calls it for every
    // enabled source; tests may call it directly.
    void Advance(float seconds);
    // Advances every enabled source (what the frame hook does each frame).
    static void AdvanceAll(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale) const;
    void StartMainVoice();
    void StopMainVoice();
    void StopOneShots();
    void ApplyVolume();
    // Calls call(device, voice, volumeScale) for the main voice and each one-shot's voice that
    // the current device made.
    template <class Fn> void ForEachVoice(Fn&& call) const;

    AudioClipRef m_clip;
    bool m_loop = false;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_playOnAwake = true;

    bool m_playing = false; // the main clip plays or waits for its delay
    bool m_paused = false;
    float m_time = 0.0f;
    float m_delay = 0.0f;
    VoiceId m_voice = 0;
    std::uint64_t m_voiceEpoch = 0;
    std::vector<OneShot> m_oneShots;
    std::uint64_t m_oneShotCount = 0;
};

} // namespace Engine
