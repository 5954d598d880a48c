/*
 * Routes play requests to the music channel, the effect channel or the effect group, resolving the
 * scene references again on each call. The static requests are for callers without an instance at
 * hand: they check that one exists, and those by path first obtain a clip through the static
 * loader hook. Start connects that hook to LoadEffectAudioClip and OnDestroy disconnects it, so
 * requests by path depend on Start having run.
 */
#include "framework/sound/SoundManager.h"

#include "engine/math/Math.h"

namespace Tolvan {

// Static, so the hook can outlive a manager and serve the next one. It is made on first use and
// never deleted; the registered reset only removes its handler.
EventEx::TypeCheck<Engine::AudioClipRef, std::string>& SoundManager::onLoadEffectAudioClip() {
    static auto* hook = [] {
        RegisterStaticReset([] { onLoadEffectAudioClip().DeleteAll(); });
        return new EventEx::TypeCheck<Engine::AudioClipRef, std::string>();
    }();
    return *hook;
}

// The channel's own enabled flag decides here, not the stored switch, so a channel disabled
// through active(false) is skipped too.
SoundObject* SoundManager::EnabledChannel(const Engine::Ref<SoundObject>& channel) const {
    SoundObject* sound = channel.Get();
    return sound != nullptr && sound->active() ? sound : nullptr;
}

void SoundManager::PlayMusic(const Engine::AudioClipRef& clip) {
    PlayMusic(clip, m_fVolumeBgm);
}

void SoundManager::PlayMusic(const Engine::AudioClipRef& clip, float argVolume) {
    if (SoundObject* music = EnabledChannel(m_soundMusic))
        music->PlayLoop(clip, argVolume);
}

void SoundManager::StopMusic() {
    if (SoundObject* music = EnabledChannel(m_soundMusic))
        music->Stop();
}

// A non-null result means the channel was usable, not that the clip started: with a missing clip
// the channel is still returned.
SoundObject* SoundManager::PlayEffect(const Engine::AudioClipRef& clip) {
    SoundObject* effect = EnabledChannel(m_soundEffect);
    if (effect != nullptr)
        effect->PlayOnce(clip);
    return effect;
}

SoundObject* SoundManager::PlayEffectDelayed(const Engine::AudioClipRef& clip, float argDelay) {
    SoundObject* effect = EnabledChannel(m_soundEffect);
    if (effect != nullptr)
        effect->PlayDelayed(clip, argDelay);
    return effect;
}

SoundObject* SoundManager::PlayEffectOpen() {
    return PlayEffect(m_audioFxOpen);
}

SoundObject* SoundManager::PlayEffectClose() {
    return PlayEffect(m_audioFxClose);
}

// Needs no switch check of its own: switching the group off deactivates its scene object, and the
// group refuses to play while inactive.
Engine::AudioSource* SoundManager::PlayEffectGroup(const Engine::AudioClipRef& clip) {
    SoundObjectGroup* group = m_soundEffectGroup.Get();
    return group != nullptr ? group->PlayOnce(clip) : nullptr;
}

Engine::AudioSource* SoundManager::PlayEffectGroupDistance(const Engine::AudioClipRef& clip,
                                                           float argDistance) {
    SoundObjectGroup* group = m_soundEffectGroup.Get();
    return group != nullptr ? group->PlayOnce(clip, GetVolume(argDistance)) : nullptr;
}

Engine::AudioSource* SoundManager::PlayEffectGroupDelayed(const Engine::AudioClipRef& clip, float argDelay) {
    SoundObjectGroup* group = m_soundEffectGroup.Get();
    return group != nullptr ? group->PlayDelayed(clip, argDelay) : nullptr;
}

float SoundManager::GetVolume(float argDistance) const {
    const float minimum = m_fMinAudioDistance;
    const float maximum = m_fMaxAudioDistance;
    // A range without width would divide by zero: it becomes a step at the minimum.
    if (!(maximum > minimum))
        return argDistance <= minimum ? 1.0f : 0.0f;
    // Clamping first keeps the result within 0..1. With a range of 0 to 10, distance 2.5 gives 1 -
    // 2.5/10 = 0.75, and distance 14 is clamped to 10 and gives 0.
    const float distance = Engine::Mathf::Clamp(argDistance, minimum, maximum);
    return 1.0f - (distance - minimum) / (maximum - minimum);
}

Engine::AudioClipRef SoundManager::LoadEffectAudioClip(std::string /*argPath*/) {
    return nullptr;
}

void SoundManager::ReqPlayMusic(const Engine::AudioClipRef& clip) {
    if (IsInstantiated())
        Instance()->PlayMusic(clip);
}

SoundObject* SoundManager::ReqPlayEffect(const Engine::AudioClipRef& clip) {
    return IsInstantiated() ? Instance()->PlayEffect(clip) : nullptr;
}

// The checks run before the hook, so no clip is loaded for a sound that could not be heard or has
// no manager to play it.
Engine::AudioClipRef SoundManager::LoadForRequest(std::string_view argClipPath) {
    if (!SoundObjectBase::IsOn(SoundObjectBase::TYPE::SOUNDS) || !IsInstantiated() || argClipPath.empty())
        return nullptr;
    return onLoadEffectAudioClip().Call(std::string(argClipPath));
}

SoundObject* SoundManager::ReqPlayEffect(std::string_view argClipPath) {
    const Engine::AudioClipRef clip = LoadForRequest(argClipPath);
    // Instance() is used without another check because a clip comes back only when LoadForRequest
    // found an instance.
    return clip ? Instance()->PlayEffect(clip) : nullptr;
}

Engine::AudioSource* SoundManager::ReqPlayEffectGroup(std::string_view argClipPath) {
    const Engine::AudioClipRef clip = LoadForRequest(argClipPath);
    return clip ? Instance()->PlayEffectGroup(clip) : nullptr;
}

Engine::AudioSource* SoundManager::ReqPlayEffectGroupDistance(std::string_view argClipPath,
                                                              float argDistance) {
    const Engine::AudioClipRef clip = LoadForRequest(argClipPath);
    return clip ? Instance()->PlayEffectGroupDistance(clip, argDistance) : nullptr;
}

void SoundManager::Start() {
    // LoadEffectAudioClip is virtual, so a derived manager that overrides it answers the hook
    // without binding anything itself.
    onLoadEffectAudioClip().Set(EventEx::Bind<&SoundManager::LoadEffectAudioClip>(this));
}

void SoundManager::OnDestroy() {
    // The binding must name the same method and object as in Start to match it. It is removed
    // before the base step so that the hook does not keep pointing at a destroyed manager.
    onLoadEffectAudioClip().Delete(EventEx::Bind<&SoundManager::LoadEffectAudioClip>(this));
    SingletonBehaviour<SoundManager>::OnDestroy();
}

} // namespace Tolvan
