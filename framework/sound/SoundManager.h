#pragma once
// The game's one sound manager: a music channel that loops one clip, an effect channel for
// overlapping one-shots, and an effect group for effects that must not cut each other off. The
// channels are sound objects set on it in the scene; each follows its switch on its own, and the
// manager skips a missing or switched-off channel. A game derives its own manager from it.
// Main thread only.

#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/sound/SoundObject.h"
#include "framework/sound/SoundObjectGroup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace Tolvan {

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    // Volume of the music channel, 0..1. Scene setting.
    float m_fVolumeBgm = 1.0f;
    // The music channel (its type should be MUSIC). Scene setting.
    Engine::Ref<SoundObject> m_soundMusic;
    // The effect channel (type SOUNDS). Scene setting.
    Engine::Ref<SoundObject> m_soundEffect;
    // The default open and close effects of popups and tabs. Scene settings.
    Engine::AudioClipRef m_audioFxOpen;
    Engine::AudioClipRef m_audioFxClose;
    // Distances (world units) between which the group's volume falls from 1 to 0; the maximum
    // must lie above the minimum. Scene settings.
    float m_fMinAudioDistance = 0.0f;
    float m_fMaxAudioDistance = 10.0f;
    // The effect group. Scene setting.
    Engine::Ref<SoundObjectGroup> m_soundEffectGroup;

    // The one answer that loads a clip by path for the requests by path; this manager's
    // LoadEffectAudioClip from its first frame until it is destroyed.
    static EventEx::TypeCheck<Engine::AudioClipRef, std::string>& onLoadEffectAudioClip();

    // Loops clip on the music channel at m_fVolumeBgm (or argVolume); nothing when the channel
    // is missing or switched off.
    void PlayMusic(const Engine::AudioClipRef& clip);
    void PlayMusic(const Engine::AudioClipRef& clip, float argVolume);
    // Stops the music channel; nothing when it is missing or switched off.
    void StopMusic();
    // A one-shot on the effect channel; returns the channel (transient), or nullptr when it is
    // missing or switched off.
    SoundObject* PlayEffect(const Engine::AudioClipRef& clip);
    // Plays clip on the effect channel after argDelay seconds; same condition.
    SoundObject* PlayEffectDelayed(const Engine::AudioClipRef& clip, float argDelay);
    // PlayEffect of m_audioFxOpen / m_audioFxClose.
    SoundObject* PlayEffectOpen();
    SoundObject* PlayEffectClose();
    // Group plays; each returns the source that took the request (transient) or nullptr, also
    // when there is no group.
    Engine::AudioSource* PlayEffectGroup(const Engine::AudioClipRef& clip);
    // A group one-shot at the volume of the distance fall-off.
    Engine::AudioSource* PlayEffectGroupDistance(const Engine::AudioClipRef& clip, float argDistance);
    Engine::AudioSource* PlayEffectGroupDelayed(const Engine::AudioClipRef& clip, float argDelay);

    // 1 at or below the minimum distance, 0 at or beyond the maximum, linear between.
    float GetVolume(float argDistance) const;

    // Loads the clip of a path; the base answers nullptr.
    virtual Engine::AudioClipRef LoadEffectAudioClip(std::string argPath);

    // PlayMusic / PlayEffect on the instance when there is one.
    static void ReqPlayMusic(const Engine::AudioClipRef& clip);
    static SoundObject* ReqPlayEffect(const Engine::AudioClipRef& clip);
    // By path: when sounds are on, an instance exists and the path is not empty, loads the clip
    // through onLoadEffectAudioClip and plays it; nullptr otherwise (the hook is not asked).
    static SoundObject* ReqPlayEffect(std::string_view argClipPath);
    static Engine::AudioSource* ReqPlayEffectGroup(std::string_view argClipPath);
    static Engine::AudioSource* ReqPlayEffectGroupDistance(std::string_view argClipPath, float argDistance);

protected:
    // Releases the loader hook, then runs the singleton's destruction step.
    void OnDestroy() override;
    // Becomes the loader hook's one answer.
    void Start() override;

private:
    // The channel when it exists and its source is enabled; else nullptr. Transient.
    SoundObject* EnabledChannel(const Engine::Ref<SoundObject>& channel) const;
    // The clip of a by-path request, or nullptr when sounds are off, there is no instance or
    // the path is empty.
    static Engine::AudioClipRef LoadForRequest(std::string_view argClipPath);
};

} // namespace Tolvan
