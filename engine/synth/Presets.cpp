/*
 * Builds music loops and sound effects as Sequence values; no audio is rendered here. Run and Pads
 * lay notes on a timeline counted in beats, Make fills in an instrument, and Loop or Blip supplies
 * the sequence around the tracks. Because starts and lengths are in beats, the tempo alone sets
 * how long a piece lasts. Nothing checks that a track fills its loop, so a change to a loop's
 * beats needs matching changes to its note lists.
 */
#include "engine/synth/Presets.h"

#include <initializer_list>

namespace Engine::Synth::Presets {

namespace {

// Only the Square presets pass a duty; the others leave it at 0.5.
Instrument Make(Waveform waveform, Envelope envelope, float volume, float pan = 0.0f, float duty = 0.5f) {
    Instrument instrument;
    instrument.waveform = waveform;
    instrument.envelope = envelope;
    instrument.volume = volume;
    instrument.pan = pan;
    instrument.duty = duty;
    return instrument;
}

// Notes of equal length, one after the other from `start`; a pitch of 0 is a rest.
std::vector<Note> Run(float start, float length, std::initializer_list<float> pitches, float velocity = 1.0f) {
    std::vector<Note> notes;
    float at = start;
    for (float pitch : pitches) {
        // A rest adds no note, but the time below still advances: {69, 0, 72} with length 1 from
        // beat 0 starts 69 at 0 and 72 at 2. Notes sound for 0.9 of their step, which leaves a
        // short gap before the next.
        if (pitch > 0.0f)
            notes.push_back({at, length * 0.9f, pitch, 0.0f, velocity});
        at += length;
    }
    return notes;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void Append(std::vector<Note>& to, const std::vector<Note>& more) { to.insert(to.end(), more.begin(), more.end()); }

// A chord of whole-bar notes per bar, all starting together.
std::vector<Note> Pads(float barBeats, std::initializer_list<std::initializer_list<float>> chords, float velocity) {
    std::vector<Note> notes;
    float at = 0.0f;
    for (const auto& chord : chords) {
        // Each note is held for 0.85 of the bar, so in a bar of 4 beats it lasts 3.4 and ends
        // before the next chord starts.
        for (float pitch : chord)
            notes.push_back({at, barBeats * 0.85f, pitch, 0.0f, velocity});
        at += barBeats;
    }
    return notes;
}

// A sound effect of one note: a pitch, a sweep and a length in seconds (tempo 60: beats = seconds).
Sequence Blip(Instrument instrument, float pitch, float slide, float seconds, std::uint32_t seed) {
    Sequence sequence;
    sequence.tempo = 60.0f;
    sequence.seed = seed;
    // A note's fields are start, length, pitch, slide and velocity, in that order, here and in the
    // lists below.
    sequence.tracks.push_back({instrument, {{0.0f, seconds, pitch, slide, 1.0f}}});
    return sequence;
}

// An empty music loop of `beats` at `tempo`.
Sequence Loop(float tempo, float beats) {
    Sequence sequence;
    sequence.tempo = tempo;
    sequence.lengthBeats = beats;
    sequence.loop = true;
    return sequence;
}

} // namespace

Sequence LobbyLoop() {
    // Four bars of 4 beats; 16 beats at tempo 96 last 10 seconds.
    Sequence s = Loop(96.0f, 16.0f);
    // Am - F - C - G, soft triangle pads with a sine arpeggio on top.
    s.tracks.push_back({Make(Waveform::Triangle, {0.4f, 0.5f, 0.6f, 0.8f}, 0.18f, -0.3f),
                        Pads(4.0f, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, 1.0f)});
    std::vector<Note> arp;
    // Eight half-beat notes fill one bar, hence the starts at 0, 4, 8 and 12. The first bar opens
    // with 69, 72, 76, the pad chord 57, 60, 64 an octave up.
    Append(arp, Run(0.0f, 0.5f, {69, 72, 76, 72, 69, 72, 76, 79}));
    Append(arp, Run(4.0f, 0.5f, {65, 69, 72, 69, 65, 69, 72, 77}));
    Append(arp, Run(8.0f, 0.5f, {64, 67, 72, 67, 64, 67, 72, 76}));
    Append(arp, Run(12.0f, 0.5f, {62, 67, 71, 67, 62, 67, 71, 74}));
    s.tracks.push_back({Make(Waveform::Sine, {0.01f, 0.2f, 0.3f, 0.25f}, 0.22f, 0.3f), arp});
    // Two notes of 2 beats per chord, each an octave below the chord's lowest pad note: 57 gives
    // 45, 53 gives 41.
    s.tracks.push_back({Make(Waveform::Sine, {0.02f, 0.3f, 0.5f, 0.3f}, 0.35f),
                        Run(0.0f, 2.0f, {45, 45, 41, 41, 36, 36, 43, 43})});
    return s;
}

Sequence PlayingLoop() {
    Sequence s = Loop(140.0f, 16.0f);
    s.seed = 7;
    std::vector<Note> bass;
    float bar = 0.0f;
    // One bar per root, eight half-beat notes each. The last root, 43, starts at beat 12 and plays
    // 43, 55, 43, 55, 43, 55, 50, 55.
    for (float root : {45.0f, 45.0f, 41.0f, 43.0f}) {
        Append(bass, Run(bar * 4.0f, 0.5f, {root, root + 12, root, root + 12, root, root + 12, root + 7, root + 12}));
        bar += 1.0f;
    }
    s.tracks.push_back({Make(Waveform::Square, {0.005f, 0.08f, 0.5f, 0.05f}, 0.22f, 0.0f, 0.25f), bass});
    std::vector<Note> lead;
    // Eight steps of one beat, rests included, cover two bars, so the second phrase starts at beat
    // 8.
    Append(lead, Run(0.0f, 1.0f, {69, 0, 72, 74, 76, 0, 74, 72}, 0.8f));
    Append(lead, Run(8.0f, 1.0f, {65, 0, 67, 69, 71, 0, 74, 71}, 0.8f));
    s.tracks.push_back({Make(Waveform::Saw, {0.01f, 0.15f, 0.4f, 0.1f}, 0.12f, 0.25f), lead});
    std::vector<Note> hats;
    // 32 steps of half a beat fill the 16 beats. Even steps fall on the beat at velocity 0.6, odd
    // ones between beats at 1.0, which accents the off-beat.
    for (int i = 0; i < 32; ++i)
        hats.push_back({i * 0.5f, 0.03f, 100.0f, 0.0f, i % 2 == 0 ? 0.6f : 1.0f});
    s.tracks.push_back({Make(Waveform::Noise, {0.002f, 0.03f, 0.0f, 0.03f}, 0.12f, -0.25f), hats});
    std::vector<Note> kicks;
    // One kick on each of the 16 beats, with a downward slide of 24.
    for (int i = 0; i < 16; ++i)
        kicks.push_back({static_cast<float>(i), 0.08f, 45.0f, -24.0f, 1.0f});
    s.tracks.push_back({Make(Waveform::Sine, {0.002f, 0.1f, 0.0f, 0.05f}, 0.5f), kicks});
    return s;
}

Sequence ResultLoop() {
    // Two bars of 4 beats, about 6.7 seconds at tempo 72; the pads below supply one chord for
    // each.
    Sequence s = Loop(72.0f, 8.0f);
    // Fmaj7 - Em7, slow and soft.
    s.tracks.push_back({Make(Waveform::Triangle, {0.6f, 0.5f, 0.7f, 1.0f}, 0.16f),
                        Pads(4.0f, {{53, 57, 60, 64}, {52, 55, 59, 62}}, 1.0f)});
    // The zeros are rests, so notes start on beats 0, 2, 4 and 6 only.
    s.tracks.push_back({Make(Waveform::Sine, {0.02f, 0.4f, 0.2f, 0.5f}, 0.18f, 0.2f),
                        Run(0.0f, 1.0f, {72, 0, 69, 0, 71, 0, 67, 0})});
    return s;
}

Sequence StartJingle() {
    Sequence s;
    // A beat lasts 0.25 seconds, so the closing notes, which end at beat 3.2, stop after 0.8
    // seconds, before any release.
    s.tempo = 240.0f;
    s.tracks.push_back({Make(Waveform::Square, {0.005f, 0.05f, 0.6f, 0.12f}, 0.25f, 0.0f, 0.5f),
                        Run(0.0f, 0.5f, {60, 64, 67, 72})});
    // Four half-beat steps end at beat 2, where this longer top note takes over, together with the
    // second bass note.
    s.tracks.back().notes.push_back({2.0f, 1.2f, 76.0f, 0.0f, 1.0f});
    s.tracks.push_back({Make(Waveform::Triangle, {0.005f, 0.1f, 0.6f, 0.2f}, 0.3f),
                        {{0.0f, 2.0f, 48.0f, 0.0f, 1.0f}, {2.0f, 1.2f, 55.0f, 0.0f, 1.0f}}});
    return s;
}

Sequence ResultJingle() {
    Sequence s;
    // A beat lasts a third of a second: the six falling notes take 3 beats, or 1 second, and the
    // final note ends at beat 4.
    s.tempo = 180.0f;
    s.tracks.push_back({Make(Waveform::Square, {0.005f, 0.08f, 0.5f, 0.2f}, 0.22f, 0.0f, 0.35f),
                        Run(0.0f, 0.5f, {72, 71, 69, 67, 65, 64})});
    s.tracks.back().notes.push_back({3.0f, 1.0f, 60.0f, 0.0f, 1.0f});
    s.tracks.push_back({Make(Waveform::Triangle, {0.01f, 0.2f, 0.5f, 0.3f}, 0.3f),
                        {{0.0f, 3.0f, 41.0f, 0.0f, 1.0f}, {3.0f, 1.0f, 48.0f, 0.0f, 1.0f}}});
    return s;
}

Sequence BulletShot(int kind) {
    // In C++ the remainder keeps the sign of kind, so the count is added and the remainder taken
    // again: -1 gives -1, then 5, and stays 5; 7 gives 1, then 7, then 1.
    const int k = ((kind % kBulletKinds) + kBulletKinds) % kBulletKinds;
    const auto seed = static_cast<std::uint32_t>(101 + k);
    switch (k) {
    case 0: // a plain pew
        return Blip(Make(Waveform::Square, {0.002f, 0.05f, 0.3f, 0.04f}, 0.3f, 0.0f, 0.5f), 84.0f, -12.0f, 0.08f, seed);
    case 1: // a thin zap
        return Blip(Make(Waveform::Saw, {0.002f, 0.04f, 0.3f, 0.04f}, 0.25f), 91.0f, -24.0f, 0.1f, seed);
    case 2: // a soft bloop
        return Blip(Make(Waveform::Sine, {0.004f, 0.05f, 0.5f, 0.06f}, 0.4f), 72.0f, 7.0f, 0.1f, seed);
    case 3: // a heavy thud
        return Blip(Make(Waveform::Triangle, {0.002f, 0.1f, 0.3f, 0.08f}, 0.5f), 52.0f, -12.0f, 0.15f, seed);
    case 4: // a burst of noise
        return Blip(Make(Waveform::Noise, {0.002f, 0.08f, 0.2f, 0.06f}, 0.3f), 96.0f, -24.0f, 0.12f, seed);
    // After the wrap only 5 arrives here. If kBulletKinds grew without a new case, the added kinds
    // would share this chirp and differ only in seed.
    default: // a rising chirp
        return Blip(Make(Waveform::Square, {0.002f, 0.04f, 0.4f, 0.04f}, 0.25f, 0.0f, 0.25f), 76.0f, 19.0f, 0.09f, seed);
    }
}

Sequence PopupOpen() {
    return Blip(Make(Waveform::Sine, {0.002f, 0.02f, 0.3f, 0.02f}, 0.4f), 84.0f, 5.0f, 0.04f, 1);
}

// Mirrors PopupOpen: that one starts at 84 and slides up 5, this one starts at 89 and slides back
// down, so change the two together.
Sequence PopupClose() {
    return Blip(Make(Waveform::Sine, {0.002f, 0.02f, 0.3f, 0.02f}, 0.4f), 89.0f, -5.0f, 0.04f, 1);
}

} // namespace Engine::Synth::Presets
