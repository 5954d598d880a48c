/*
 * Wraps one audio source and forwards calls to it, using SourcePlay for the operations that also
 * change the clip, loop mode or pitch. The source is held as a reference that is resolved on every
 * call, so once it is gone reads give fixed defaults and commands do nothing. Awake must find the
 * source before the base class applies the stored switch through OnToggleSound.
 */
#include "framework/sound/SoundObject.h"

#include "framework/sound/SourcePlay.h"

#include "engine/core/SceneObject.h"

namespace Tolvan {

Engine::AudioClipRef SoundObject::clip() const {
    const Engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr ? source->clip() : nullptr;
}

bool SoundObject::isPlaying() const {
    const Engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr && source->isPlaying();
}

float SoundObject::volume() const {
    const Engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr ? source->volume() : 0.0f;
}

void SoundObject::volume(float value) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->volume(value);
}

float SoundObject::pitch() const {
    const Engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr ? source->pitch() : 1.0f;
}

void SoundObject::pitch(float value) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->pitch(value);
}

bool SoundObject::active() const {
    const Engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr && source->enabled();
}

// Changes only the source's flag, not the stored switch, so the next toggle event overwrites
// whatever is set here.
void SoundObject::active(bool value) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->enabled(value);
}

void SoundObject::Play() {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->Play();
}

// The outcome reported by SourcePlay::Once is dropped, so a caller cannot tell from this call
// whether the clip was accepted.
void SoundObject::PlayOnce(const Engine::AudioClipRef& clip) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Once(*source, clip);
}

void SoundObject::PlayOnce(const Engine::AudioClipRef& clip, float fVolume) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Once(*source, clip, fVolume);
}

void SoundObject::PlayLoop(const Engine::AudioClipRef& clip) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Loop(*source, clip);
}

void SoundObject::PlayLoop(const Engine::AudioClipRef& clip, float fVolume) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Loop(*source, clip, fVolume);
}

void SoundObject::PlayDelayed(const Engine::AudioClipRef& clip, float argDelay) {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Delayed(*source, clip, argDelay);
}

void SoundObject::Stop() {
    if (Engine::AudioSource* source = m_audioSource.Get())
        SourcePlay::Stop(*source);
}

void SoundObject::Pause() {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->Pause();
}

void SoundObject::UnPause() {
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->UnPause();
}

void SoundObject::OnToggleSound(bool bOn) {
    Engine::AudioSource* source = m_audioSource.Get();
    if (source == nullptr)
        return;
    // Must come before Play below, because a disabled source refuses to play.
    source->enabled(bOn);
    // The loop test limits the restart to music begun by PlayLoop. After a one-shot, which turns
    // loop off, switching music back on starts nothing; effect channels are not restarted either.
    if (bOn && m_eType == TYPE::MUSIC && source->loop())
        source->Play();
}

void SoundObject::Awake() {
    // If this ran after the base step, OnToggleSound would find no source and return early,
    // leaving the source's enabled flag out of line with the stored switch.
    m_audioSource = GetComponent<Engine::AudioSource>();
    SoundObjectBase::Awake();
}

} // namespace Tolvan
