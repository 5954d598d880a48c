/*
 * Renders short sequences to PCM and judges the samples by measurement instead of against stored
 * audio: length, zero crossings, peak, mean and the jump at the loop seam. A typical test takes
 * the sequence from OneNote, changes a field or two, renders it, and pulls one channel out as
 * floats for the measuring helpers. OneNote sets a tempo of 60, so beats and seconds are the same
 * number in its sequences. The ready-made presets go through the same measurements, and whole
 * buffers are compared where determinism or distinctness matters.
 */
#include "engine/synth/Presets.h"
#include "engine/synth/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace Engine::Synth;

// One track with one note from beat 0. Pitch 69 is A4 at 440 Hz, and 12 steps double the
// frequency, so 81 is 880 Hz.
Sequence OneNote(Waveform waveform, float beats, float pitch = 69.0f) {
    Sequence s;
    s.tempo = 60.0f; // one beat per second
    Instrument instrument;
    instrument.waveform = waveform;
    // The last value is the 0.1 s release, which sounds after the held beats: a one-beat note
    // lasts 1.1 s in all.
    instrument.envelope = {0.01f, 0.0f, 1.0f, 0.1f};
    s.tracks.push_back({instrument, {{0.0f, beats, pitch, 0.0f, 1.0f}}});
    return s;
}

// Samples of one channel as floats in [-1, 1], whatever the buffer's format.
std::vector<float> Channel(const PcmBuffer& buffer, int channel) {
    std::vector<float> out;
    const auto n = static_cast<std::size_t>(buffer.format.channels);
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        // Samples are interleaved by frame: in stereo, frame 3 of channel 1 is at 3 x 2 + 1 = 7.
        // The channel must be below the channel count, or the index runs into the next frame.
        const std::size_t i = f * n + static_cast<std::size_t>(channel);
        out.push_back(buffer.format.sampleFormat == SampleFormat::Int16 ? buffer.s16[i] / 32767.0f : buffer.f32[i]);
    }
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// The step from the last sample back to the first, against the largest step inside the buffer.
void ExpectSeamless(const std::vector<float>& samples, const std::string& what) {
    // A fatal assertion here returns from this helper only; the calling test goes on.
    ASSERT_GT(samples.size(), 2u) << what;
    float inner = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
        inner = std::max(inner, std::fabs(samples[i] - samples[i - 1]));
    // A steep waveform makes large steps of its own, so a fixed limit would not do: the seam
    // counts as a click only if it is steeper than the sound's own steepest step.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), inner + 1e-4f) << what;
}

TEST(Synth, BufferLengthFollowsDurationAndFormat) {
    struct Case {
        Format format;
        std::size_t frames;
    };
    // One held second plus a 0.1 s release.
    const Case cases[] = {{{44100, 1, SampleFormat::Int16}, 48510},
                          {{44100, 2, SampleFormat::Float32}, 48510},
                          {{48000, 1, SampleFormat::Float32}, 52800},
                          {{48000, 2, SampleFormat::Int16}, 52800}};
    const Sequence note = OneNote(Waveform::Sine, 1.0f);
    EXPECT_NEAR(DurationSeconds(note), 1.1, 1e-6);
    // 1.1 s gives 1.1 x 44100 = 48510 or 1.1 x 48000 = 52800 frames. A frame holds one sample per
    // channel, so the channel count changes bytes() but not frames().
    for (const Case& c : cases) {
        const PcmBuffer buffer = Render(note, c.format);
        EXPECT_EQ(buffer.format, c.format);
        EXPECT_EQ(buffer.frames(), c.frames);
        const std::size_t sampleBytes = c.format.sampleFormat == SampleFormat::Int16 ? 2 : 4;
        EXPECT_EQ(buffer.bytes(), c.frames * static_cast<std::size_t>(c.format.channels) * sampleBytes);
        EXPECT_NE(buffer.data(), nullptr);
    }
    // A loop lasts exactly its given length, tails included.
    Sequence loop = note;
    loop.loop = true;
    loop.lengthBeats = 2.0f;
    EXPECT_EQ(Render(loop, {48000, 1, SampleFormat::Int16}).frames(), 96000u);
}

TEST(Synth, UnsupportedInputGivesAnEmptyBuffer) {
    const Sequence note = OneNote(Waveform::Sine, 1.0f);
    // One thing is wrong in each case: a zero rate, three channels, a zero tempo, then a sequence
    // without tracks. The answer is an empty buffer, not an exception.
    EXPECT_TRUE(Render(note, {0, 1, SampleFormat::Int16}).empty());
    EXPECT_TRUE(Render(note, {44100, 3, SampleFormat::Int16}).empty());
    Sequence still = note;
    still.tempo = 0.0f;
    EXPECT_TRUE(Render(still, {44100, 1, SampleFormat::Int16}).empty());
    EXPECT_TRUE(Render(Sequence{}, {44100, 1, SampleFormat::Int16}).empty());
}

// A sine at A4 crosses zero 880 times a second; pan -1 leaves the right channel silent.
TEST(Synth, SinePitchAndPan) {
    Sequence s = OneNote(Waveform::Sine, 1.0f);
    s.tracks[0].instrument.pan = -1.0f;
    const PcmBuffer buffer = Render(s, {48000, 2, SampleFormat::Float32});
    const std::vector<float> left = Channel(buffer, 0);
    // The window runs from 0.1 s to 0.9 s, clear of attack and release, so 0.8 x 880 = 704
    // crossings are due. The tolerance of 2 covers where its ends cut a cycle.
    int crossings = 0;
    for (std::size_t i = 48000 / 10; i < 48000 * 9 / 10; ++i) // 0.8 s of the held part
        crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f);
    EXPECT_NEAR(crossings, 704, 2);
    EXPECT_EQ(Peak(Channel(buffer, 1)), 0.0f);
    EXPECT_GT(Peak(left), 0.4f);
    EXPECT_NEAR(NoteFrequency(81.0f), 880.0f, 1e-3f);
}

// Notes start and end at silence, however hard the waveform.
TEST(Synth, NotesStartAndEndSilent) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        Sequence s = OneNote(w, 0.5f);
        // With no attack or release of its own a square would begin and end at full level, so
        // Render has to soften the edges itself.
        s.tracks[0].instrument.envelope = {0.0f, 0.0f, 1.0f, 0.0f}; // asks for hard edges
        const std::vector<float> samples = Channel(Render(s, {44100, 1, SampleFormat::Float32}), 0);
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(std::fabs(samples.front()), 0.01f) << static_cast<int>(w);
        EXPECT_LT(std::fabs(samples.back()), 0.01f) << static_cast<int>(w);
    }
}

// Eight full-volume squares in unison would reach 8x full scale: the whole mix is scaled down.
TEST(Synth, LoudMixesStayBelowFullScale) {
    Sequence s;
    s.tempo = 60.0f;
    for (int i = 0; i < 8; ++i) {
        Instrument square;
        square.waveform = Waveform::Square;
        square.volume = 1.0f;
        s.tracks.push_back({square, {{0.0f, 0.5f, 57.0f, 0.0f, 1.0f}}});
    }
    for (SampleFormat f : {SampleFormat::Int16, SampleFormat::Float32}) {
        const PcmBuffer buffer = Render(s, {44100, 1, f});
        const float peak = Peak(Channel(buffer, 0));
        EXPECT_LE(peak, kPeakCeiling + 1e-4f);
        EXPECT_GT(peak, kPeakCeiling * 0.9f) << "scaled down, not silenced";
    }
}

// A note held across the end of a loop continues at its start instead of being cut off.
TEST(Synth, LoopTailsWrapToTheStart) {
    Sequence s = OneNote(Waveform::Sine, 2.0f, 60.0f);
    // Held from beat 3 to beat 5 in a loop of 4 beats, so the last held second and the release
    // land at 0 to 1.1 s.
    s.tracks[0].notes[0].start = 3.0f;
    s.loop = true;
    s.lengthBeats = 4.0f;
    const std::vector<float> samples = Channel(Render(s, {44100, 1, SampleFormat::Float32}), 0);
    // The first sample alone could fall on a zero crossing. 100 samples are about 0.59 of a cycle
    // at 261.6 Hz, so the two cannot both be near zero while the tail sounds.
    EXPECT_GT(std::fabs(samples.front()) + std::fabs(samples[100]), 0.01f) << "the tail sounds at the start";
    ExpectSeamless(samples, "wrapped note");
}

// Sums in double, since thousands of float additions would lose the precision that a limit of 1e-5
// needs. Empty input gives 0.
double Mean(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float v : samples)
        sum += v;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

// No voice adds an offset: not a narrow pulse, nor a short note of a low pitch that ends part-way
// through a cycle, nor a short burst of noise, nor a low note sliding down.
TEST(Synth, NotesCarryNoOffset) {
    struct Case {
        Waveform waveform;
        float duty;
        float beats;
        float pitch;
        float slide;
    };
    // An uncorrected pulse of duty 0.25 would average 0.25 - 0.75 = -0.5 of its level. Pitch 33 is
    // 55 Hz, so 0.03 s holds at most 1.65 cycles, and the slide down makes that fewer.
    const Case cases[] = {{Waveform::Square, 0.25f, 1.0f, 45.0f, 0.0f}, {Waveform::Square, 0.05f, 0.3f, 69.0f, 0.0f},
                          {Waveform::Square, 0.9f, 0.3f, 57.0f, 12.0f}, {Waveform::Sine, 0.5f, 0.03f, 33.0f, -24.0f},
                          {Waveform::Triangle, 0.5f, 0.05f, 40.0f, 0.0f}, {Waveform::Saw, 0.5f, 0.05f, 40.0f, 7.0f},
                          {Waveform::Noise, 0.5f, 0.05f, 60.0f, 0.0f}};
    for (const Case& c : cases) {
        Sequence s = OneNote(c.waveform, c.beats, c.pitch);
        s.tracks[0].instrument.duty = c.duty;
        s.tracks[0].instrument.envelope = {0.002f, 0.05f, 0.5f, 0.03f};
        s.tracks[0].notes[0].slide = c.slide;
        const std::vector<float> samples = Channel(Render(s, {44100, 1, SampleFormat::Float32}), 0);
        // Silence would have a perfect mean, so the note must also be heard.
        EXPECT_GT(Peak(samples), 0.1f) << static_cast<int>(c.waveform);
        EXPECT_LT(std::fabs(Mean(samples)), 1e-5) << static_cast<int>(c.waveform) << " duty " << c.duty;
    }
}

// A slide moves the pitch evenly in semitones over the held part, then holds the new pitch.
TEST(Synth, SlideReachesItsPitchWhenTheHeldPartEnds) {
    Sequence s = OneNote(Waveform::Sine, 1.0f);
    s.tracks[0].notes[0].slide = 12.0f; // A4 to A5
    const std::vector<float> samples = Channel(Render(s, {48000, 1, SampleFormat::Float32}), 0);
    // Counts sign changes, starting at from + 1 so that the sample before stays inside the window.
    // Halfway through, the slide has done 6 of its 12 semitones, a factor of 2^(6/12). Each window
    // is about 0.1 s, so some 124 crossings are due there and 176 at 880 Hz.
    const auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            n += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
        return n;
    };
    // 0.45..0.55 s sits around 440 x 2^0.5 Hz; the release after 1 s at 880 Hz.
    EXPECT_NEAR(crossings(21600, 26400), 2 * 622.25 / 10, 3);
    EXPECT_NEAR(crossings(48000, 48000 + 4800 - 1), 2 * 880 / 10, 3);
}

TEST(Synth, OutputIsDeterministicAndSeeded) {
    Sequence noise = OneNote(Waveform::Noise, 0.2f, 90.0f);
    const Format format{48000, 2, SampleFormat::Int16};
    EXPECT_EQ(Render(noise, format).s16, Render(noise, format).s16);
    Sequence other = noise;
    other.seed = noise.seed + 1;
    EXPECT_NE(Render(noise, format).s16, Render(other, format).s16);
    const Sequence music = Presets::PlayingLoop();
    EXPECT_EQ(Render(music, format).s16, Render(music, format).s16);
}

// Both channels must exceed 0.05, so a preset panned wholly to one side would fail. Looping sounds
// are judged at their seam, the others by ending near zero.
TEST(SynthPresets, EverySoundRendersCleanly) {
    struct Case {
        const char* name;
        std::function<Sequence()> make;
        double minSeconds;
        double maxSeconds;
    };
    std::vector<Case> cases = {{"lobby", Presets::LobbyLoop, 4.0, 30.0},
                               {"playing", Presets::PlayingLoop, 4.0, 30.0},
                               {"result", Presets::ResultLoop, 4.0, 30.0},
                               {"start jingle", Presets::StartJingle, 0.5, 1.5},
                               {"result jingle", Presets::ResultJingle, 1.0, 2.0},
                               {"popup open", Presets::PopupOpen, 0.01, 0.1},
                               {"popup close", Presets::PopupClose, 0.01, 0.1}};
    // The lambda copies kind because it is called only after this loop has ended.
    for (int kind = 0; kind < Presets::kBulletKinds; ++kind)
        cases.push_back({"bullet", [kind] { return Presets::BulletShot(kind); }, 0.02, 0.3});

    for (const Case& c : cases) {
        const Sequence sequence = c.make();
        const double seconds = DurationSeconds(sequence);
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        const PcmBuffer buffer = Render(sequence, {44100, 2, SampleFormat::Int16});
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<float> samples = Channel(buffer, channel);
            const float peak = Peak(samples);
            EXPECT_GT(peak, 0.05f) << c.name;
            EXPECT_LE(peak, kPeakCeiling + 1e-4f) << c.name;
            if (sequence.loop)
                ExpectSeamless(samples, c.name);
            else
                EXPECT_LT(std::fabs(samples.back()), 0.01f) << c.name;
        }
    }
}

TEST(SynthPresets, BulletKindsAreDistinctAndWrap) {
    const Format format{22050, 1, SampleFormat::Int16};
    EXPECT_NE(Render(Presets::BulletShot(0), format).s16, Render(Presets::BulletShot(1), format).s16);
    // Kinds wrap in both directions: -1 is the last kind. A bare C++ remainder would stay negative
    // here.
    EXPECT_EQ(Render(Presets::BulletShot(-1), format).s16,
              Render(Presets::BulletShot(Presets::kBulletKinds - 1), format).s16);
    EXPECT_EQ(Render(Presets::BulletShot(Presets::kBulletKinds + 2), format).s16,
              Render(Presets::BulletShot(2), format).s16);
    EXPECT_NE(Render(Presets::PopupOpen(), format).s16, Render(Presets::PopupClose(), format).s16);
}

} // namespace
