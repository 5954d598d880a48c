/*
 * Plays clips on a pool of audio sources collected in Awake. A source reference sits in one of two
 * lists: m_stackWaitAudios holds those free to hand out, m_lstPlayAudios those handed out since
 * the last switch-off, including ones that have finished. Plays without a source argument go
 * through PlayAudio, which picks a source and passes it to the overload that takes one; that
 * overload's bool decides whether the source changes lists. Switching off stops everything,
 * refills the stack and deactivates the scene object, which makes PlayAudio refuse.
 */
#include "framework/sound/SoundObjectGroup.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/sound/SourcePlay.h"

#include "engine/core/SceneObject.h"

#include <string>

namespace Tolvan {

namespace {

// A missing clip still needs a printable name, since the failure line is written whatever the clip
// is.
std::string ClipName(const Engine::AudioClipRef& clip) {
    return clip ? clip->name() : std::string("null");
}

// Runs `play` on the source; without one, logs the failure line of `operation` and answers false.
template <class Play>
bool PlayOnSource(Engine::AudioSource* source, const char* operation, const Engine::AudioClipRef& clip,
                  const char* what, float value, Play&& play) {
    if (source != nullptr)
        return play(*source);
    // Reached only through the overloads that take a source from the caller, as PlayAudio never
    // passes a null one.
    DebugEmpty::LogErrorFormat(
        "SoundObjectGroup.{0}() - Failed!! clip = {1}, {2} = {3}: no audio source is present", operation,
        ClipName(clip), what, value);
    return false;
}

} // namespace

// Takes a waiting source first, then an idle one from the play list. With sources A and B waiting,
// B on top, the first play takes B and the second A; a third reuses whichever is idle, looking at
// B first, or returns nullptr while both play.
template <class Step> Engine::AudioSource* SoundObjectGroup::PlayAudio(Step&& step) {
    Engine::SceneObject* object = sceneObject();
    if (object == nullptr || !object->activeInHierarchy())
        return nullptr;

    Engine::AudioSource* source = nullptr;
    bool fromStack = false;
    // A destroyed source on the stack would be popped and refused forever: drop it instead.
    while (source == nullptr && !m_stackWaitAudios.empty()) {
        source = m_stackWaitAudios.back().Get();
        m_stackWaitAudios.pop_back();
        // Remembers where the source came from, because only one popped from the stack has to be
        // placed in a list again afterwards.
        fromStack = source != nullptr;
    }
    if (source == nullptr) {
        for (const Engine::Ref<Engine::AudioSource>& ref : m_lstPlayAudios) {
            Engine::AudioSource* candidate = ref.Get();
            // Finished sources are not moved back to the stack when they end; this search is how
            // they are used again. The first idle one in list order wins.
            if (candidate != nullptr && !candidate->isPlaying()) {
                source = candidate;
                break;
            }
        }
        if (source == nullptr)
            return nullptr; // busy: never cut off a playing voice
    }

    // Moves the source only once the play was accepted. One found in the play list is already
    // where it belongs, and adding it again would create a duplicate.
    if (step(source)) {
        if (fromStack)
            m_lstPlayAudios.emplace_back(source);
        return source;
    }
    // A refused play, for example one with a missing clip, puts the source back on top; otherwise
    // it would be in neither list and lost to the group.
    if (fromStack)
        m_stackWaitAudios.emplace_back(source);
    return nullptr;
}

Engine::AudioSource* SoundObjectGroup::PlayOnce(const Engine::AudioClipRef& clip) {
    // The inner call selects the overload with a source parameter, whose bool result PlayAudio
    // reads as accepted or refused.
    return PlayAudio([&](Engine::AudioSource* source) { return PlayOnce(source, clip); });
}

Engine::AudioSource* SoundObjectGroup::PlayOnce(const Engine::AudioClipRef& clip, float fVolume) {
    return PlayAudio([&](Engine::AudioSource* source) { return PlayOnce(source, clip, fVolume); });
}

Engine::AudioSource* SoundObjectGroup::PlayLoop(const Engine::AudioClipRef& clip) {
    return PlayAudio([&](Engine::AudioSource* source) { return PlayLoop(source, clip); });
}

Engine::AudioSource* SoundObjectGroup::PlayLoop(const Engine::AudioClipRef& clip, float fVolume) {
    return PlayAudio([&](Engine::AudioSource* source) { return PlayLoop(source, clip, fVolume); });
}

Engine::AudioSource* SoundObjectGroup::PlayDelayed(const Engine::AudioClipRef& clip, float argDelay) {
    return PlayAudio([&](Engine::AudioSource* source) { return PlayDelayed(source, clip, argDelay); });
}

bool SoundObjectGroup::PlayOnce(Engine::AudioSource* source, const Engine::AudioClipRef& clip) {
    // The 1.0f is only for the failure line; no volume is passed to SourcePlay on this path.
    return PlayOnSource(source, "PlayOnce", clip, "volume", 1.0f,
                        [&](Engine::AudioSource& voice) { return SourcePlay::Once(voice, clip); });
}

bool SoundObjectGroup::PlayOnce(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                float fVolume) {
    return PlayOnSource(source, "PlayOnce", clip, "volume", fVolume,
                        [&](Engine::AudioSource& voice) { return SourcePlay::Once(voice, clip, fVolume); });
}

bool SoundObjectGroup::PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip) {
    return PlayOnSource(source, "PlayLoop", clip, "volume", 1.0f,
                        [&](Engine::AudioSource& voice) { return SourcePlay::Loop(voice, clip); });
}

bool SoundObjectGroup::PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                float fVolume) {
    return PlayOnSource(source, "PlayLoop", clip, "volume", fVolume,
                        [&](Engine::AudioSource& voice) { return SourcePlay::Loop(voice, clip, fVolume); });
}

bool SoundObjectGroup::PlayDelayed(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                   float argDelay) {
    return PlayOnSource(source, "PlayDelayed", clip, "delay", argDelay, [&](Engine::AudioSource& voice) {
        return SourcePlay::Delayed(voice, clip, argDelay);
    });
}

void SoundObjectGroup::SetEnable(Engine::AudioSource* source, bool bEnable) {
    if (source != nullptr)
        source->enabled(bEnable);
}

void SoundObjectGroup::Play(Engine::AudioSource* source) {
    if (source != nullptr)
        source->Play();
}

void SoundObjectGroup::Stop(Engine::AudioSource* source) {
    if (source != nullptr)
        SourcePlay::Stop(*source);
}

void SoundObjectGroup::Pause(Engine::AudioSource* source) {
    if (source != nullptr)
        source->Pause();
}

void SoundObjectGroup::UnPause(Engine::AudioSource* source) {
    if (source != nullptr)
        source->UnPause();
}

// Switching on only reactivates the object: stopped clips are not resumed, and the sources wait on
// the stack until the next play. A repeated off finds the play list already empty, so no source is
// stacked twice.
void SoundObjectGroup::OnToggleSound(bool bOn) {
    if (!bOn) {
        for (const Engine::Ref<Engine::AudioSource>& ref : m_lstPlayAudios) {
            // Get() may give null for a destroyed source, which Stop ignores. The dead reference
            // still goes onto the stack and is dropped when PlayAudio pops it.
            Stop(ref.Get());
            m_stackWaitAudios.push_back(ref);
        }
        m_lstPlayAudios.clear();
    }
    if (Engine::SceneObject* object = sceneObject())
        object->SetActive(bOn);
}

void SoundObjectGroup::Awake() {
    m_lstPlayAudios.clear();
    m_stackWaitAudios.clear();
    if (Engine::SceneObject* object = sceneObject()) {
        for (Engine::AudioSource* source : object->GetComponentsInChildren<Engine::AudioSource>(false))
            m_lstPlayAudios.emplace_back(source);
    }
    // Both lists can hold every source, so handing one out never allocates.
    m_stackWaitAudios.reserve(m_lstPlayAudios.size());
    // Used here to move every collected source from the play list to the stack, so that all start
    // as waiting. It also deactivates the object, which the base step below undoes when the stored
    // switch is on.
    OnToggleSound(false);
    // Must follow the toggle above: only then does the stack's size equal the number of sources.
    m_lstPlayAudios.reserve(m_stackWaitAudios.size());
    // Comes last because it applies the stored switch through OnToggleSound, which needs both
    // lists ready. If m_eType has no setting, no state is applied and the group stays inactive.
    SoundObjectBase::Awake();
}

} // namespace Tolvan
