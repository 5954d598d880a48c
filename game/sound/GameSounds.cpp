/*
 * Keeps one process-wide list of named sounds, each pairing a function that describes the sound
 * with the clip cached once it is made. Build fills the list with empty clips, and asking for a
 * name, or preparing the whole bank, turns an entry into a clip. With a loader the description is
 * rendered to samples and handed over; without one the clip gets only a name, length and rate.
 * Until Build runs, and again after Clear, every name is unknown.
 */
#include "game/sound/GameSounds.h"

#include "engine/synth/Presets.h"

#include <utility>

namespace Zibber {

namespace {

namespace Presets = Engine::Synth::Presets;

// One clip of the bank: how to describe it, and the clip once made.
struct Entry {
    std::string name;
    // A plain pointer to a function without arguments, so the bullet sounds, which need a kind
    // number, go through the small wrappers below.
    Engine::Synth::Sequence (*describe)();
    int sampleRate;
    Engine::AudioClipRef clip;
};

// Bullet kinds as the synthesiser numbers them.
Engine::Synth::Sequence BulletSmall() {
    return Presets::BulletShot(0);
}
Engine::Synth::Sequence BulletFast() {
    return Presets::BulletShot(1);
}
Engine::Synth::Sequence BulletBig() {
    return Presets::BulletShot(3);
}
Engine::Synth::Sequence BulletAimed() {
    return Presets::BulletShot(5);
}

struct Bank {
    GameSounds::PcmLoader loader;
    std::vector<Entry> entries;
    std::vector<std::string> names;
};

Bank& TheBank() {
    // Never destroyed: clips may be asked for from other statics' destructors.
    static auto* bank = new Bank();
    return *bank;
}

// The pointer leads into the entries vector, so it holds only until the next Build or Clear.
Entry* Find(std::string_view name) {
    for (Entry& entry : TheBank().entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

Engine::Synth::Format FormatOf(const Entry& entry) {
    return Engine::Synth::Format{entry.sampleRate, 1, Engine::Synth::SampleFormat::Int16};
}

// Fills the clip once and returns early afterwards. If the loader gives back a null clip, the
// entry stays unmade and the next ask renders it again.
void Make(Entry& entry) {
    if (entry.clip)
        return;
    const Bank& bank = TheBank();
    const Engine::Synth::Sequence sequence = entry.describe();
    if (bank.loader) {
        entry.clip = bank.loader(entry.name, Engine::Synth::Render(sequence, FormatOf(entry)));
    } else {
        // The length comes from the description alone, so timing by clip length works without
        // rendering samples.
        const auto seconds = static_cast<float>(Engine::Synth::DurationSeconds(sequence));
        entry.clip = Engine::AudioClip::Create(entry.name, seconds, entry.sampleRate);
    }
}

} // namespace

void GameSounds::Build(PcmLoader loader) {
    Bank& bank = TheBank();
    bank.loader = std::move(loader);
    // The start and result jingles also take the music rate, despite their fx names; only bullet
    // and popup sounds use the effect rate.
    const int music = MUSIC_SAMPLE_RATE;
    const int effect = EFFECT_SAMPLE_RATE;
    bank.entries = {
        {std::string(BGM_LOBBY), &Presets::LobbyLoop, music, nullptr},
        {std::string(BGM_PLAYING), &Presets::PlayingLoop, music, nullptr},
        {std::string(BGM_RESULT), &Presets::ResultLoop, music, nullptr},
        {std::string(FX_START_PLAY), &Presets::StartJingle, music, nullptr},
        {std::string(FX_RESULT_PLAY), &Presets::ResultJingle, music, nullptr},
        {std::string(BULLET_SMALL), &BulletSmall, effect, nullptr},
        {std::string(BULLET_FAST), &BulletFast, effect, nullptr},
        {std::string(BULLET_BIG), &BulletBig, effect, nullptr},
        {std::string(BULLET_AIMED), &BulletAimed, effect, nullptr},
        {std::string(POPUP_OPEN), &Presets::PopupOpen, effect, nullptr},
        {std::string(POPUP_CLOSE), &Presets::PopupClose, effect, nullptr},
    };
    // Names are a second copy of the entry names, so that Names can return a reference; rebuild
    // them whenever the entries change.
    bank.names.clear();
    for (const Entry& entry : bank.entries)
        bank.names.push_back(entry.name);
}

Engine::AudioClipRef GameSounds::Get(std::string_view name) {
    Entry* entry = Find(name);
    if (entry == nullptr)
        return nullptr;
    Make(*entry);
    return entry->clip;
}

void GameSounds::Prepare() {
    for (Entry& entry : TheBank().entries)
        Make(entry);
}

bool GameSounds::IsReady(std::string_view name) {
    const Entry* entry = Find(name);
    return entry != nullptr && entry->clip != nullptr;
}

const std::vector<std::string>& GameSounds::Names() {
    return TheBank().names;
}

void GameSounds::Clear() {
    Bank& bank = TheBank();
    bank.loader = nullptr;
    bank.entries.clear();
    bank.names.clear();
}

} // namespace Zibber
