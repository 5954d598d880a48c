#pragma once
// A small synthesiser: renders note sequences described as data (instruments with an
// oscillator and an envelope, notes on a beat grid) into PCM buffers. Output is deterministic:
// the same description and format give the same samples every time (noise comes from the
// sequence's own seed, never from a global source). Pure computation, no device; any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Synth {

// The oscillator shapes.
enum class Waveform : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. Attack and release are
// never shorter than kMinEdgeSeconds, so a note never starts or stops with a click.
struct Envelope {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// Shortest attack or release the renderer uses, in seconds.
inline constexpr float kMinEdgeSeconds = 0.002f;

// How one track sounds.
struct Instrument {
    Waveform waveform = Waveform::Sine;
    Envelope envelope;
    float volume = 0.5f;        // linear gain of every note, 1 = full scale for one note
    float pan = 0.0f;           // -1 left .. 1 right; ignored for mono output
    float duty = 0.5f;          // high share of a square wave's period, clamped to [0.05, 0.95]
    float vibratoHz = 0.0f;     // pitch wobble rate; 0 = none
    float vibratoDepth = 0.0f;  // pitch wobble depth in semitones
};

// One note on the sequence's beat grid.
struct Note {
    float start = 0.0f;    // beats from the start of the sequence
    float length = 1.0f;   // beats held before the release begins
    float pitch = 69.0f;   // MIDI note number (69 = A4 = 440 Hz); fractions allowed
    float slide = 0.0f;    // semitones the pitch moves by over the held length (sweeps)
    float velocity = 1.0f; // linear gain in [0, 1]
};

// One instrument playing a list of notes.
struct Track {
    Instrument instrument;
    std::vector<Note> notes;
};

// A whole piece: music loop, jingle or sound effect.
struct Sequence {
    float tempo = 120.0f;      // beats per minute
    float lengthBeats = 0.0f;  // length of the piece; 0 = until the last note has faded out
                               // (for a loop: until the last note's held part ends)
    bool loop = false;         // the piece repeats: tails that pass the end wrap to the start,
                               // so the last sample runs on into the first without a click
    float gain = 1.0f;         // master gain before the peak guard
    std::uint32_t seed = 1;    // noise seed
    std::vector<Track> tracks;
};

enum class SampleFormat : std::uint8_t { Int16, Float32 };

// The shape of the rendered buffer.
struct Format {
    int sampleRate = 44100; // frames per second, 8000 .. 192000
    int channels = 1;       // 1 (mono) or 2 (stereo, interleaved left/right)
    SampleFormat sampleFormat = SampleFormat::Int16;

    bool operator==(const Format&) const = default;
};

// Rendered PCM, interleaved. Owns its samples; exactly one of s16/f32 is filled per format.
struct PcmBuffer {
    Format format;
    std::vector<std::int16_t> s16;
    std::vector<float> f32;

    // Frames (samples per channel).
    std::size_t frames() const;
    // The raw samples and their size in bytes, for handing to an audio device.
    const void* data() const;
    std::size_t bytes() const;
    bool empty() const { return frames() == 0; }
};

// Peak level (of the largest absolute sample) the renderer never exceeds, as a share of full
// scale. A mix that would go louder is scaled down as a whole, so nothing clips.
inline constexpr float kPeakCeiling = 0.98f;

// The frequency in Hz of a MIDI note number.
float NoteFrequency(float pitch);

// The length of a sequence in seconds (its lengthBeats, or the end of its last note's release).
double DurationSeconds(const Sequence& sequence);

// Renders a sequence. An unsupported format (rate outside 8000..192000, channels other than 1
// or 2) or a non-positive tempo gives an empty buffer.
PcmBuffer Render(const Sequence& sequence, const Format& format);

} // namespace Engine::Synth
