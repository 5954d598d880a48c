#pragma once
// The game's sound bank: every clip the game plays, made from the synthesiser's descriptions and
// found by name (bullet templates and the sound manager ask for clips by these names). Clips are
// rendered lazily, on the first ask for each, so the start pays only for the lobby music; music
// renders mono at a reduced rate, which keeps that first render short. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/synth/Synth.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zibber {

class GameSounds {
public:
    GameSounds() = delete;

    // The names of the bank's clips.
    static constexpr std::string_view BGM_LOBBY = "bgm_lobby";
    static constexpr std::string_view BGM_PLAYING = "bgm_playing";
    static constexpr std::string_view BGM_RESULT = "bgm_result";
    static constexpr std::string_view FX_START_PLAY = "fx_start_play";
    static constexpr std::string_view FX_RESULT_PLAY = "fx_result_play";
    static constexpr std::string_view BULLET_SMALL = "bullet_small";
    static constexpr std::string_view BULLET_FAST = "bullet_fast";
    static constexpr std::string_view BULLET_BIG = "bullet_big";
    static constexpr std::string_view BULLET_AIMED = "bullet_aimed";
    static constexpr std::string_view POPUP_OPEN = "popup_open";
    static constexpr std::string_view POPUP_CLOSE = "popup_close";

    // Sample rates (frames per second, mono) the bank renders at.
    static constexpr int MUSIC_SAMPLE_RATE = 22050;
    static constexpr int EFFECT_SAMPLE_RATE = 44100;

    // Turns rendered samples into a playable clip: the audio device's loader (it copies the
    // samples, so the buffer may go once it returns). The bank keeps it until Clear or the next
    // Build, and may call it on any later Get: clear the bank before its device goes.
    using PcmLoader =
        std::function<Engine::AudioClipRef(std::string name, const Engine::Synth::PcmBuffer& pcm)>;

    // Registers every clip of the bank by name, dropping an earlier bank. With a loader each clip
    // is rendered and loaded on its first Get; without one (headless) clips carry their length
    // only and nothing is rendered.
    static void Build(PcmLoader loader = nullptr);
    // The clip of `name`, made on the first ask; nullptr for a name the bank does not hold.
    static Engine::AudioClipRef Get(std::string_view name);
    // Makes every clip not made yet (for a loading screen, or to measure the whole bank).
    static void Prepare();
    // Whether the clip of `name` has been made already.
    static bool IsReady(std::string_view name);
    // Every name of the built bank, in registration order. Transient.
    static const std::vector<std::string>& Names();
    // Forgets the bank (its clips live on while someone holds them).
    static void Clear();
};

} // namespace Zibber
