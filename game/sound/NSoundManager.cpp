/*
 * Builds the sound objects of the scene, then keeps the music in step with the run's status.
 * Create fetches three clips at once and queues four more as pairs of a field and a bank name.
 * Update takes one pair per frame from the front of that queue, while a status other than NONE
 * empties it in one go before choosing a track. Start subscribes to the run's events and OnDestroy
 * undoes it.
 */
#include "game/sound/NSoundManager.h"

#include "game/sound/GameSounds.h"

#include "engine/audio/AudioSource.h"

#include <string>

namespace Zibber {

namespace {

using TYPE = Tolvan::SoundObjectBase::TYPE;

// A child of `parent` with one source that plays only when asked.
Engine::SceneObject* MakeVoice(std::string name, Engine::Transform* parent) {
    Engine::SceneObject* object = Engine::SceneObject::Create(std::move(name), parent);
    object->AddComponent<Engine::AudioSource>()->playOnAwake(false);
    return object;
}

Tolvan::SoundObject* MakeChannel(std::string name, TYPE type, Engine::Transform* parent) {
    auto* channel = MakeVoice(std::move(name), parent)->AddComponent<Tolvan::SoundObject>();
    channel->m_eType = type;
    return channel;
}

} // namespace

NSoundManager* NSoundManager::Create(const NSoundManagerDesc& desc) {
    Engine::SceneObject* root = Engine::SceneObject::Create("NSoundManager");
    root->SetActive(false); // every value is set before anything wakes
    auto* manager = root->AddComponent<NSoundManager>();
    manager->m_fVolumeBgm = desc.volumeBgm;
    // One volume from the description serves all three statuses; the separate fields can still be
    // changed afterwards.
    manager->m_fVolLobby = manager->m_fVolPlaying = manager->m_fVolResult = desc.volumeBgm;
    manager->m_fMinAudioDistance = desc.minAudioDistance;
    manager->m_fMaxAudioDistance = desc.maxAudioDistance;
    manager->m_soundMusic = MakeChannel("Music", TYPE::MUSIC, root->transform());
    manager->m_soundEffect = MakeChannel("Effect", TYPE::SOUNDS, root->transform());

    Engine::SceneObject* group = Engine::SceneObject::Create("EffectGroup", root->transform());
    // The default of 8 makes Voice0 to Voice7; zero makes a group without voices.
    for (int i = 0; i < desc.groupVoices; ++i)
        MakeVoice("Voice" + std::to_string(i), group->transform());
    manager->m_soundEffectGroup = group->AddComponent<Tolvan::SoundObjectGroup>();

    // These lookups return null if the bank has not been built, and the fields would then stay
    // empty, since only the four clips below are asked for again.
    manager->m_acBgmLobby = GameSounds::Get(GameSounds::BGM_LOBBY);
    manager->m_audioFxOpen = GameSounds::Get(GameSounds::POPUP_OPEN);
    manager->m_audioFxClose = GameSounds::Get(GameSounds::POPUP_CLOSE);
    // Update works from the front, so the two clips a run start needs come in the first two
    // updates and the result's clips in the next two.
    manager->m_pendingClips = {{&NSoundManager::m_acStartPlay, GameSounds::FX_START_PLAY},
                               {&NSoundManager::m_acBgmPlaying, GameSounds::BGM_PLAYING},
                               {&NSoundManager::m_acResultPlay, GameSounds::FX_RESULT_PLAY},
                               {&NSoundManager::m_acBgmResult, GameSounds::BGM_RESULT}};
    root->SetActive(true);
    return manager;
}

// Clearing the queue makes a repeated call do nothing, so each later status change can call it
// freely.
void NSoundManager::SetPendingClips() {
    for (const PendingClip& pending : m_pendingClips)
        this->*pending.field = GameSounds::Get(pending.name);
    m_pendingClips.clear();
}

void NSoundManager::Update() {
    if (m_pendingClips.empty())
        return;
    // Copied before the erase, which would leave a reference to the front element pointing at the
    // wrong entry.
    const PendingClip pending = m_pendingClips.front();
    m_pendingClips.erase(m_pendingClips.begin());
    this->*pending.field = GameSounds::Get(pending.name);
}

void NSoundManager::OnPlayStatus(PLAY_STATUS status) {
    // NONE is the start-up status, whose lobby track Create set at once; any later status sets
    // the rest now, so a run that starts within the first frames still has its clips.
    if (status != PLAY_STATUS::NONE)
        SetPendingClips();
    Engine::AudioClipRef track;
    float volume = 1.0f;
    switch (status) {
    case PLAY_STATUS::PLAYING:
        track = m_acBgmPlaying;
        volume = m_fVolPlaying;
        break;
    case PLAY_STATUS::RESULT:
        track = m_acBgmResult;
        volume = m_fVolResult;
        break;
    case PLAY_STATUS::NONE:
    case PLAY_STATUS::FINISHED:
        track = m_acBgmLobby;
        volume = m_fVolLobby;
        break;
    }
    // The same track in two statuses goes on without a restart.
    if (track == m_acCurrentBgm)
        return;
    // Reached only when the track changes. A null track, from a bank without that clip, stops the
    // music instead of leaving the previous status's track playing.
    if (track)
        PlayMusic(track, volume);
    else
        StopMusic();
    // Null is remembered too, so after a stop the next real track counts as a change and starts.
    m_acCurrentBgm = track;
}

void NSoundManager::OnPlayStarted() {
    PlayEffect(m_acStartPlay);
}

void NSoundManager::OnResultPlay() {
    PlayEffect(m_acResultPlay);
}

// The path is used as a bank name, such as "bullet_small"; no file is read here.
Engine::AudioClipRef NSoundManager::LoadEffectAudioClip(std::string argPath) {
    return GameSounds::Get(argPath);
}

void NSoundManager::Start() {
    SoundManager::Start();
    // The status first: a run start switches the music before the start effect plays.
    PlayManager::playStatus().AddObserver(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStatus>(this), true);
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStarted>(this));
    PlayManager::onPlayResult().Add(Tolvan::EventEx::Bind<&NSoundManager::OnResultPlay>(this));
}

// Each Bind names the same method and object as in Start, which is how the events find the entry
// to remove.
void NSoundManager::OnDestroy() {
    SoundManager::OnDestroy();
    PlayManager::playStatus().DelObserver(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStatus>(this));
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStarted>(this));
    PlayManager::onPlayResult().Delete(Tolvan::EventEx::Bind<&NSoundManager::OnResultPlay>(this));
}

} // namespace Zibber
