/*
 * Ties the scene's music and effects to the play manager. Start subscribes to the status and the
 * two run events, OnDestroy drops those subscriptions, and a status is turned into a track and a
 * volume, with the track compared to the remembered one before the music is touched.
 */
#include "game/NSoundManager.h"

#include "game/GameSounds.h"

namespace Zibber {

void NSoundManager::OnPlayStatus(PLAY_STATUS status) {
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
    if (track)
        PlayMusic(track, volume);
    else
        StopMusic();
    // Remembered even when it is null, so after the music has been stopped a further status
    // without a track returns early instead of stopping it again.
    m_acCurrentBgm = track;
}

void NSoundManager::OnPlayStarted() {
    PlayEffect(m_acStartPlay);
}

void NSoundManager::OnResultPlay() {
    PlayEffect(m_acResultPlay);
}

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

void NSoundManager::OnDestroy() {
    SoundManager::OnDestroy();
    // Each removal builds its binding from the same method and object as its partner in Start; a
    // subscription added there needs its counterpart here.
    PlayManager::playStatus().DelObserver(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStatus>(this));
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&NSoundManager::OnPlayStarted>(this));
    PlayManager::onPlayResult().Delete(Tolvan::EventEx::Bind<&NSoundManager::OnResultPlay>(this));
}

} // namespace Zibber
