#pragma once
// Internal to framework/sound: the play steps that a channel and a group voice share, each on
// one audio source. Every step answers whether it started something; a missing clip is refused
// (PlayDelayed assigns it anyway and answers false).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Tolvan::SourcePlay {

// A one-shot over whatever plays, loop off.
inline bool Once(Engine::AudioSource& source, const Engine::AudioClipRef& clip) {
    if (!clip)
        return false;
    source.loop(false);
    source.PlayOneShot(clip);
    return true;
}

// A one-shot at pitch 1 and volume scale fVolume, loop off.
inline bool Once(Engine::AudioSource& source, const Engine::AudioClipRef& clip, float fVolume) {
    if (!clip)
        return false;
    source.loop(false);
    source.pitch(1.0f);
    source.PlayOneShot(clip, fVolume);
    return true;
}

// clip becomes the looping main clip at pitch 1 and plays.
inline bool Loop(Engine::AudioSource& source, const Engine::AudioClipRef& clip) {
    if (!clip)
        return false;
    source.clip(clip);
    source.loop(true);
    source.pitch(1.0f);
    source.Play();
    return true;
}

// As Loop, with the source's volume set to fVolume.
inline bool Loop(Engine::AudioSource& source, const Engine::AudioClipRef& clip, float fVolume) {
    if (!clip)
        return false;
    source.volume(fVolume);
    return Loop(source, clip);
}

// clip (even a missing one) becomes the main clip and plays after argDelay seconds.
inline bool Delayed(Engine::AudioSource& source, const Engine::AudioClipRef& clip, float argDelay) {
    source.clip(clip);
    source.PlayDelayed(argDelay);
    return static_cast<bool>(clip);
}

// Stops the source, clears its clip and sets its pitch back to 1.
inline void Stop(Engine::AudioSource& source) {
    source.Stop();
    source.clip(nullptr);
    source.pitch(1.0f);
}

} // namespace Tolvan::SourcePlay
