#pragma once
// A sound object with one audio source on its own scene object: the music channel (one looping
// clip) or an effect channel (overlapping one-shots). While its switch is off the source is
// disabled, so it is silent and refuses to play. Main thread only.

#include "framework/sound/SoundObjectBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Tolvan {

class SoundObject : public SoundObjectBase {
public:
    // The source's main clip; nullptr without a source or clip.
    Engine::AudioClipRef clip() const;
    // Whether the source plays (main clip or one-shots); false without a source.
    bool isPlaying() const;
    // The source's loudness 0..1; 0 without a source (writes are then ignored).
    float volume() const;
    void volume(float value);
    // The source's playback rate; 1 without a source (writes are then ignored).
    float pitch() const;
    void pitch(float value);
    // The source's enabled flag; false without a source (writes are then ignored).
    bool active() const;
    void active(bool value);

    // Plays the source's own clip.
    void Play();
    // A one-shot of clip over whatever plays, loop off; a missing clip is ignored.
    void PlayOnce(const Engine::AudioClipRef& clip);
    // As PlayOnce, at pitch 1 and one-shot volume scale fVolume.
    void PlayOnce(const Engine::AudioClipRef& clip, float fVolume);
    // Makes clip the source's looping clip at pitch 1 and plays it; a missing clip is ignored.
    void PlayLoop(const Engine::AudioClipRef& clip);
    // As PlayLoop, with the source's volume set to fVolume.
    void PlayLoop(const Engine::AudioClipRef& clip, float fVolume);
    // Makes clip (even a missing one) the source's clip and plays it after argDelay seconds.
    void PlayDelayed(const Engine::AudioClipRef& clip, float argDelay);
    // Stops the source, clears its clip and sets its pitch back to 1.
    void Stop();
    // Holds and resumes the source.
    void Pause();
    void UnPause();

    // Enables or disables the source; a music source in loop mode starts its clip again when on.
    void OnToggleSound(bool bOn) override;

    // The source found at creation, or nullptr (none on the object, or destroyed). Transient.
    Engine::AudioSource* audioSource() const { return m_audioSource.Get(); }

protected:
    // Finds the source on its own object, then runs the base creation step.
    void Awake() override;

    // The source on this object, found at creation.
    Engine::Ref<Engine::AudioSource> m_audioSource;
};

} // namespace Tolvan
