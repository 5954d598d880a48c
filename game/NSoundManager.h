#pragma once
// The game's sound manager: switches the music by the run's status and plays the start and
// result effects. It is the scene's one sound manager; clips by path come from the game's sound
// bank. Main thread only.

#include "framework/sound/SoundManager.h"

#include "game/PlayManager.h"

#include "engine/audio/AudioClip.h"

#include <string>

namespace Zibber {

class NSoundManager : public Tolvan::SoundManager {
public:
    // Track and volume (0..1) for NONE and FINISHED. Scene settings.
    Engine::AudioClipRef m_acBgmLobby;
    float m_fVolLobby = 1.0f;
    // Track and volume for PLAYING. Scene settings.
    Engine::AudioClipRef m_acBgmPlaying;
    float m_fVolPlaying = 1.0f;
    // Track and volume for RESULT. Scene settings.
    Engine::AudioClipRef m_acBgmResult;
    float m_fVolResult = 1.0f;
    // Effects when a run starts and when it ends. Scene settings.
    Engine::AudioClipRef m_acStartPlay;
    Engine::AudioClipRef m_acResultPlay;

    // The track this manager last chose (none at first).
    const Engine::AudioClipRef& currentBgm() const { return m_acCurrentBgm; }

    // Plays the status's track, unless it is already the current one; no track stops the music.
    void OnPlayStatus(PLAY_STATUS status);
    // PlayEffect of the start and result effects.
    void OnPlayStarted();
    void OnResultPlay();

    // The bank's clip of that name (nullptr for an unknown one).
    Engine::AudioClipRef LoadEffectAudioClip(std::string argPath) override;

protected:
    // The sound manager's first-frame step, then follows the status (at once) and the two events.
    void Start() override;
    // The sound manager's destruction step, then stops following.
    void OnDestroy() override;

private:
    Engine::AudioClipRef m_acCurrentBgm;
};

} // namespace Zibber
