#include "framework/sound/SoundObjectGroup.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/sound/SourcePlay.h"

#include "engine/core/SceneObject.h"

#include <string>

namespace Tolvan {

namespace {

std::string ClipName(const Engine::AudioClipRef& clip) {
    return clip ? clip->name() : std::string("null");
}

// The failure line of a play step that was given no source.
void LogMissingSource(const char* operation, const Engine::AudioClipRef& clip, const char* what,
                      float value) {
    DebugEmpty::LogErrorFormat(
        "SoundObjectGroup.{0}() - Failed!! clip = {1}, {2} = {3}: no audio source is present", operation,
        ClipName(clip), what, value);
}

} // namespace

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
        fromStack = source != nullptr;
    }
    if (source == nullptr) {
        for (const Engine::Ref<Engine::AudioSource>& ref : m_lstPlayAudios) {
            Engine::AudioSource* candidate = ref.Get();
            if (candidate != nullptr && !candidate->isPlaying()) {
                source = candidate;
                break;
            }
        }
        if (source == nullptr)
            return nullptr; // busy: never cut off a playing voice
    }

    if (step(source)) {
        if (fromStack)
            m_lstPlayAudios.emplace_back(source);
        return source;
    }
    if (fromStack)
        m_stackWaitAudios.emplace_back(source);
    return nullptr;
}

Engine::AudioSource* SoundObjectGroup::PlayOnce(const Engine::AudioClipRef& clip) {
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
    if (source == nullptr) {
        LogMissingSource("PlayOnce", clip, "volume", 1.0f);
        return false;
    }
    return SourcePlay::Once(*source, clip);
}

bool SoundObjectGroup::PlayOnce(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                float fVolume) {
    if (source == nullptr) {
        LogMissingSource("PlayOnce", clip, "volume", fVolume);
        return false;
    }
    return SourcePlay::Once(*source, clip, fVolume);
}

bool SoundObjectGroup::PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip) {
    if (source == nullptr) {
        LogMissingSource("PlayLoop", clip, "volume", 1.0f);
        return false;
    }
    return SourcePlay::Loop(*source, clip);
}

bool SoundObjectGroup::PlayLoop(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                float fVolume) {
    if (source == nullptr) {
        LogMissingSource("PlayLoop", clip, "volume", fVolume);
        return false;
    }
    return SourcePlay::Loop(*source, clip, fVolume);
}

bool SoundObjectGroup::PlayDelayed(Engine::AudioSource* source, const Engine::AudioClipRef& clip,
                                   float argDelay) {
    if (source == nullptr) {
        LogMissingSource("PlayDelayed", clip, "delay", argDelay);
        return false;
    }
    return SourcePlay::Delayed(*source, clip, argDelay);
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

void SoundObjectGroup::OnToggleSound(bool bOn) {
    if (!bOn) {
        for (const Engine::Ref<Engine::AudioSource>& ref : m_lstPlayAudios) {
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
    OnToggleSound(false);
    m_lstPlayAudios.reserve(m_stackWaitAudios.size());
    SoundObjectBase::Awake();
}

} // namespace Tolvan
