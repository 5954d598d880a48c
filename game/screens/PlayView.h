#pragma once
// What a desktop window adds on top of the game scene and its screens (PlayScreens): the hero's
// sprite description, keyboard steering (arrow keys and WASD hold the same directions as the
// on-screen arrow buttons), Space and Enter as the start buttons' keys on the lobby and the
// result, and the texts of a run held while the player was away, which a press continues. The
// back key is not read here: it goes through the back-key chain of the screens. The view only
// asks the play manager and the hero through their static requests; it keeps no reference to
// either. The texts are kept as data (labels()), which a headless test reads, and queued as the
// UI's immediate labels, which a window draws, into storage kept from earlier frames, so a
// steady frame allocates nothing. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/StringLocalizer.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"

#include "engine/math/Math.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Zibber {

// One text of the play screens, in screen terms.
struct PlayLabel {
    std::string text;       // UTF-8
    Engine::Vector2 anchor; // 0..1 across the screen's safe area, bottom-left origin
    float height = 0.05f;   // text height as a fraction of the safe area's height
    Engine::Color color = Engine::Color::white();
};

class PlayView : public Tolvan::CachedBehaviour {
public:
    // The hero's sprite name (see RegisterSprites); bullets bring their own in their templates.
    static constexpr const char* HERO_SPRITE = "Hero";

    // Seconds of real time after a result before a start key counts, so that a key still held
    // from steering does not skip the result at once. Scene setting.
    float m_fRestartDelay = 0.6f;

    // Registers the hero's sprite description, replacing an older one of that name.
    static void RegisterSprites();

    // This frame's texts, after Update. Transient: valid until the next Update.
    std::span<const PlayLabel> labels() const { return {m_labels.data(), m_labelCount}; }
    // Whether the keys of the direction are held as this view last told the hero.
    bool IsSteering(Player::MOVE_DIRECTION direction) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLanguage(Tolvan::StringLocalizer::LANGUAGE language);
    void NoteStatus(PLAY_STATUS status);
    void HandleStartControls(PLAY_STATUS status);
    void UpdateSteering();
    void BuildLabels(PLAY_STATUS status);
    std::string& AddLabel(Engine::Vector2 anchor, float height, Engine::Color color);
    void DrawLabels() const;

    static constexpr int kDirections = static_cast<int>(Player::MOVE_DIRECTION::COUNT);
    std::array<bool, kDirections> m_held{};
    PLAY_STATUS m_lastStatus = PLAY_STATUS::NONE;
    float m_fResultShownAt = 0.0f; // unscaled seconds
    std::vector<PlayLabel> m_labels; // the first m_labelCount are this frame's; the rest are spare
    std::size_t m_labelCount = 0;
    bool m_bTextsDirty = true; // the language changed, or nothing is looked up yet
    std::string m_szPaused;         // the held run's texts in the current language
    std::string m_szPauseContinue;
};

} // namespace Zibber
