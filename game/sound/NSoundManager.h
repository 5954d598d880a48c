#pragma once
// The game's sound manager: switches the music by the run's status and plays the start and
// result effects. It is the scene's one sound manager; clips by path come from the game's sound
// bank. Main thread only.

#include "framework/sound/SoundManager.h"

#include "game/run/PlayManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zibber {

// The game's sound objects as scene values.
struct NSoundManagerDesc {
    int groupVoices = 8;            // audio sources in the effect group (bullet sounds)
    float volumeBgm = 1.0f;         // music volume, 0..1, for every status
    float minAudioDistance = 0.0f;  // world units: full volume at or below
    float maxAudioDistance = 10.0f; // world units: silent at or beyond
};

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

    // Builds the scene's manager object with its music channel, effect channel and effect group
    // as children, with the sound bank's tracks and effects (build the bank first). Only the lobby
    // track and the popup clicks are made at once; the other clips follow one per frame, or all
    // at the next status change, so the first frame renders little. Transient.
    static NSoundManager* Create(const NSoundManagerDesc& desc = {});
    // Whether every bank clip that Create asked for has been set.
    bool isBankReady() const { return m_pendingClips.empty(); }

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
    // Sets one pending bank clip per frame.
    void Update() override;

private:
    // A field that Create left for later and the bank name that fills it.
    struct PendingClip {
        Engine::AudioClipRef NSoundManager::*field;
        std::string_view name;
    };
    // Sets every pending bank clip now.
    void SetPendingClips();

    Engine::AudioClipRef m_acCurrentBgm;
    std::vector<PendingClip> m_pendingClips;
};

} // namespace Zibber
