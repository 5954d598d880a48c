#pragma once
// A small pool of audio sources (on its own object and its children) for effects that must not
// cut each other off: each request takes a free source, a busy group drops the request, and no
// source is ever made at play time. While its switch is off the group's object is inactive and
// every request answers nothing. Main thread only.

#include "framework/sound/SoundObjectBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <vector>

namespace Tolvan {

class SoundObjectGroup : public SoundObjectBase {
public:
    // Group requests: each plays on a free source and returns it (transient), or nullptr when
    // the group is off, every source is busy, or the clip is missing. They do what the
    // SoundObject operation of the same name does, on the chosen source.
    Engine::AudioSource* PlayOnce(const Engine::AudioClipRef& clip);
    Engine::AudioSource* PlayOnce(const Engine::AudioClipRef& clip, float fVolume);
    Engine::AudioSource* PlayLoop(const Engine::AudioClipRef& clip);
    Engine::AudioSource* PlayLoop(const Engine::AudioClipRef& clip, float fVolume);
    Engine::AudioSource* PlayDelayed(const Engine::AudioClipRef& clip, float argDelay);

    // Per-source play steps: whether `source` played. False, after a log line, for a missing
    // source; false for a missing clip.
    bool PlayOnce(Engine::AudioSource* source, const Engine::AudioClipRef& clip);
    bool PlayOnce(Engine::AudioSource* source, const Engine::AudioClipRef& clip, float fVolume);
    bool PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip);
    bool PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip, float fVolume);
    bool PlayDelayed(Engine::AudioSource* source, const Engine::AudioClipRef& clip, float argDelay);

    // Per-source operations for a returned source; each does nothing for a missing source.
    static void SetEnable(Engine::AudioSource* source, bool bEnable);
    static void Play(Engine::AudioSource* source);
    // Stops the source, clears its clip and sets its pitch back to 1.
    static void Stop(Engine::AudioSource* source);
    static void Pause(Engine::AudioSource* source);
    static void UnPause(Engine::AudioSource* source);

    // Off: stops every handed-out source and returns it to the waiting stack, in list order.
    // Either way the group's object is then made active when on and inactive when off.
    void OnToggleSound(bool bOn) override;

    // Free sources; the top (the next to be taken) is the back. Transient.
    const std::vector<Engine::Ref<Engine::AudioSource>>& waitAudios() const { return m_stackWaitAudios; }
    // Sources handed out that may still play, in the order they were handed out. Transient.
    const std::vector<Engine::Ref<Engine::AudioSource>>& playAudios() const { return m_lstPlayAudios; }

protected:
    // Collects the sources of its object and its active children as handed out, switches itself
    // off (so they all start free), then runs the base creation step.
    void Awake() override;

    // Voice selection: picks a free source, runs `step` on it and returns it when it played.
    template <class Step> Engine::AudioSource* PlayAudio(Step&& step);

    // Free sources, used as a stack (back = top).
    std::vector<Engine::Ref<Engine::AudioSource>> m_stackWaitAudios;
    // Sources handed out, in hand-out order.
    std::vector<Engine::Ref<Engine::AudioSource>> m_lstPlayAudios;
};

} // namespace Tolvan
