#pragma once
// What a desktop window adds on top of the game scene: the hero's sprite description,
// keyboard steering (arrow keys and WASD hold the same directions as the on-screen arrow
// buttons), a start control (Space, Enter, or a click or touch that no UI control takes),
// Escape to leave the result or quit from the lobby, and the texts of the screens (the running
// time, the prompt, how the run ended, its time and the best time). The view only asks the play
// manager, the hero and the user manager through their static requests; it keeps no reference to
// any of them. The texts are kept as data
// (labels()), which a headless test reads, and queued as the UI's immediate labels, which a
// window draws. They are rebuilt every frame into storage kept from earlier frames, so a steady
// frame allocates nothing. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/time/TimeFormat.h"
#include "framework/ui/StringLocalizer.h"
#include "game/PlayManager.h"
#include "game/Player.h"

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

    // The running time as the play screen shows it: whole minutes and a colon, then seconds with
    // two decimals and no leading zeros (5.5 s "5.50", 75.25 s "1:15.25"); exactly 0 is empty.
    static std::string FormatPlayTime(float seconds);
    // A run's time as the result and the lobby show it, in the spelt-out format with tenths of
    // the current language (English: a space before each unit, tenths only when not zero, 75.5 s
    // " 1m 15.5s", 12 s " 12s"); no time shows "0.00".
    static std::string FormatRecord(float seconds,
                                    const Tolvan::TimeFormat& format = Tolvan::TimeFormat::EnglishFullTextMilli());
    // The same texts appended to `out`, which keeps its storage from call to call.
    static void AppendPlayTime(float seconds, std::string& out);
    static void AppendRecord(float seconds, const Tolvan::TimeFormat& format, std::string& out);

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
    void OnPlayStarted();
    void OnTimelineEnd();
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
    float m_fLastRecord = 0.0f;    // the last result's time, seconds
    bool m_bTableEnded = false;    // the run ended because the spawn table ran out, not by a hit
    std::vector<PlayLabel> m_labels; // the first m_labelCount are this frame's; the rest are spare
    std::size_t m_labelCount = 0;
    // What the labels were last built for; the lobby and the result rebuild only when it changes.
    struct LabelInputs {
        PLAY_STATUS status = PLAY_STATUS::NONE;
        float record = 0.0f;
        bool tableEnded = false;
        float best = 0.0f; // the best record, seconds
        bool operator==(const LabelInputs&) const = default;
    };
    LabelInputs m_builtFor;
    bool m_bTextsDirty = true; // the language changed, or nothing is built yet
    std::string m_szPaused;         // the held run's texts in the current language
    std::string m_szPauseContinue;
    const Tolvan::TimeFormat* m_pRecordFormat = &Tolvan::TimeFormat::EnglishFullTextMilli(); // of the language
};

} // namespace Zibber
