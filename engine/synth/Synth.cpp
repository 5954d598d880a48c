#include "engine/synth/Synth.h"

#include <algorithm>
#include <cmath>

namespace Engine::Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

double SecondsPerBeat(const Sequence& sequence) { return 60.0 / sequence.tempo; }

float Attack(const Envelope& e) { return std::max(e.attack, kMinEdgeSeconds); }
float Release(const Envelope& e) { return std::max(e.release, kMinEdgeSeconds); }

// Envelope level while the key is held, t seconds after the note began.
double HeldLevel(const Envelope& e, double t) {
    const double attack = Attack(e);
    const double decay = std::max(e.decay, 0.0f);
    const double sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    if (t < attack)
        return t / attack;
    if (t < attack + decay)
        return 1.0 - (1.0 - sustain) * (t - attack) / decay;
    return sustain;
}

// Envelope level t seconds after the note began, with the key released after `held` seconds.
double Level(const Envelope& e, double t, double held) {
    if (t < held)
        return HeldLevel(e, t);
    const double fall = 1.0 - (t - held) / Release(e);
    return fall > 0.0 ? HeldLevel(e, held) * fall : 0.0;
}

// Band-limiting correction for the jumps of square and saw waves (PolyBLEP), which keeps high
// notes from folding back as harsh aliases.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One sounding note: oscillator phase and noise state.
class Voice {
public:
    Voice(const Instrument& instrument, std::uint64_t noiseSeed) : m_instrument(instrument), m_noise(noiseSeed) {
        NextNoise();
    }

    // The next oscillator value in [-1, 1] at `frequency` Hz.
    double Next(double frequency, double sampleRate) {
        const double step = std::min(frequency / sampleRate, 0.5);
        double value = 0.0;
        switch (m_instrument.waveform) {
        case Waveform::Sine:
            value = std::sin(kTwoPi * m_phase);
            break;
        case Waveform::Square: {
            const double duty = std::clamp(static_cast<double>(m_instrument.duty), 0.05, 0.95);
            // Centred on its mean (2 duty - 1): a narrow pulse would otherwise carry an offset.
            value = (m_phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0) + PolyBlep(m_phase, step) -
                    PolyBlep(std::fmod(m_phase + 1.0 - duty, 1.0), step);
            break;
        }
        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::fabs(m_phase - 0.5);
            break;
        case Waveform::Saw:
            value = 2.0 * m_phase - 1.0 - PolyBlep(m_phase, step);
            break;
        case Waveform::Noise:
            value = m_noiseValue;
            // Sample and hold at a rate tied to the pitch: low notes rumble, high notes hiss.
            m_noisePhase += std::min(frequency * 16.0 / sampleRate, 1.0);
            if (m_noisePhase >= 1.0) {
                m_noisePhase -= 1.0;
                NextNoise();
            }
            break;
        }
        m_phase += step;
        if (m_phase >= 1.0)
            m_phase -= 1.0;
        return value;
    }

private:
    void NextNoise() {
        m_noiseValue = static_cast<double>(SplitMix(m_noise) >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

    const Instrument& m_instrument;
    double m_phase = 0.0;
    double m_noisePhase = 0.0;
    double m_noiseValue = 0.0;
    std::uint64_t m_noise;
};

bool Supported(const Format& format) {
    return format.sampleRate >= 8000 && format.sampleRate <= 192000 &&
           (format.channels == 1 || format.channels == 2);
}

// Where the loop ends when a loop gives no length: the end of the last held part, in beats.
double LastHeldEndBeats(const Sequence& sequence) {
    double end = 0.0;
    for (const Track& track : sequence.tracks)
        for (const Note& note : track.notes)
            end = std::max(end, static_cast<double>(note.start) + std::max(note.length, 0.0f));
    return end;
}

// Where one note lands in the mix and how loud.
struct NotePlacement {
    std::size_t first;  // frame the note starts at
    std::size_t count;  // frames of its held part and release
    double held;        // seconds the key is held
    double amplitude;   // instrument volume x velocity
    double gains[2];    // per output channel
};

// The buffer notes are summed into.
struct MixTarget {
    std::vector<double>& mix;
    std::size_t totalFrames;
    std::size_t channels;
    double rate;
    bool loop; // tails past the end wrap to the start; otherwise they are cut
};

// Per-note working buffers, kept across notes so a render allocates them once.
struct NoteScratch {
    std::vector<double> shaped; // oscillator x envelope
    std::vector<double> levels; // envelope
};

// Sums one note into the mix with no offset of its own: the oscillator's mean under the envelope
// (what a narrow pulse, a part cycle of a low note or a short run of noise leaves) is taken out
// in the envelope's shape, so the note still starts and ends at silence and adds no DC.
void MixNote(const Instrument& instrument, const Note& note, const NotePlacement& at, std::uint64_t noiseSeed,
             const MixTarget& target, NoteScratch& scratch) {
    std::size_t kept = at.count;
    if (!target.loop)
        kept = at.first < target.totalFrames ? std::min(at.count, target.totalFrames - at.first) : 0;
    if (kept == 0)
        return;
    scratch.shaped.resize(kept);
    scratch.levels.resize(kept);

    // A slide is linear in semitones over the held part, so the frequency changes by a constant
    // ratio per frame: one exponential per note rather than one per sample.
    const double rate = target.rate;
    const double startFrequency = 440.0 * std::exp2((note.pitch - 69.0) / 12.0);
    const double endFrequency = startFrequency * std::exp2(note.slide / 12.0);
    const double glideFrames = at.held * rate;
    const double ratio = glideFrames > 0.0 ? std::exp2(note.slide / 12.0 / glideFrames) : 1.0;
    double frequency = glideFrames > 0.0 ? startFrequency : endFrequency;

    Voice voice(instrument, noiseSeed);
    double shapedSum = 0.0;
    double levelSum = 0.0;
    for (std::size_t i = 0; i < kept; ++i) {
        const double seconds = i / rate;
        double now = frequency;
        if (instrument.vibratoHz > 0.0f)
            now *= std::exp2(instrument.vibratoDepth * std::sin(kTwoPi * instrument.vibratoHz * seconds) / 12.0);
        const double level = Level(instrument.envelope, seconds, at.held);
        const double shaped = voice.Next(now, rate) * level;
        scratch.shaped[i] = shaped;
        scratch.levels[i] = level;
        shapedSum += shaped;
        levelSum += level;
        frequency = static_cast<double>(i + 1) < glideFrames ? frequency * ratio : endFrequency;
    }

    const double offset = levelSum > 0.0 ? shapedSum / levelSum : 0.0;
    for (std::size_t i = 0; i < kept; ++i) {
        const double value = (scratch.shaped[i] - offset * scratch.levels[i]) * at.amplitude;
        const std::size_t frame = (at.first + i) % target.totalFrames;
        for (std::size_t c = 0; c < target.channels; ++c)
            target.mix[frame * target.channels + c] += value * at.gains[c];
    }
}

} // namespace

float NoteFrequency(float pitch) { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

double DurationSeconds(const Sequence& sequence) {
    if (sequence.tempo <= 0.0f)
        return 0.0;
    const double spb = SecondsPerBeat(sequence);
    if (sequence.lengthBeats > 0.0f)
        return sequence.lengthBeats * spb;
    if (sequence.loop)
        return LastHeldEndBeats(sequence) * spb;
    double end = 0.0;
    for (const Track& track : sequence.tracks)
        for (const Note& note : track.notes)
            end = std::max(end, (note.start + std::max(note.length, 0.0f)) * spb + Release(track.instrument.envelope));
    return end;
}

std::size_t PcmBuffer::frames() const {
    if (format.channels <= 0)
        return 0;
    const std::size_t samples = format.sampleFormat == SampleFormat::Int16 ? s16.size() : f32.size();
    return samples / static_cast<std::size_t>(format.channels);
}

const void* PcmBuffer::data() const {
    return format.sampleFormat == SampleFormat::Int16 ? static_cast<const void*>(s16.data())
                                                      : static_cast<const void*>(f32.data());
}

std::size_t PcmBuffer::bytes() const {
    return format.sampleFormat == SampleFormat::Int16 ? s16.size() * sizeof(std::int16_t)
                                                      : f32.size() * sizeof(float);
}

PcmBuffer Render(const Sequence& sequence, const Format& format) {
    PcmBuffer out;
    out.format = format;
    if (!Supported(format) || !(sequence.tempo > 0.0f))
        return out;

    const double rate = format.sampleRate;
    const auto channels = static_cast<std::size_t>(format.channels);
    const auto totalFrames = static_cast<std::size_t>(std::llround(DurationSeconds(sequence) * rate));
    std::vector<double> mix(totalFrames * channels, 0.0);
    const double spb = SecondsPerBeat(sequence);
    const MixTarget target{mix, totalFrames, channels, rate, sequence.loop};
    NoteScratch scratch;

    for (std::size_t t = 0; t < sequence.tracks.size() && totalFrames > 0; ++t) {
        const Track& track = sequence.tracks[t];
        const Instrument& instrument = track.instrument;
        const double pan = std::clamp(instrument.pan, -1.0f, 1.0f);
        const double gains[2] = {channels == 2 ? std::min(1.0, 1.0 - pan) : 1.0, std::min(1.0, 1.0 + pan)};
        for (std::size_t n = 0; n < track.notes.size(); ++n) {
            const Note& note = track.notes[n];
            if (note.start < 0.0f || note.velocity <= 0.0f)
                continue;
            const double held = std::max(note.length, 0.0f) * spb;
            const auto first = static_cast<std::size_t>(std::llround(note.start * spb * rate));
            const auto count = static_cast<std::size_t>(std::ceil((held + Release(instrument.envelope)) * rate));
            std::uint64_t seed = (std::uint64_t{sequence.seed} << 32) ^ (t << 20) ^ n;
            const NotePlacement placement{first, count, held, instrument.volume * note.velocity, {gains[0], gains[1]}};
            MixNote(instrument, note, placement, SplitMix(seed), target, scratch);
        }
    }

    // A fixed-length piece that is not a loop may cut notes off: fade its last moment out.
    if (!sequence.loop && sequence.lengthBeats > 0.0f) {
        const auto fade = std::min(totalFrames, static_cast<std::size_t>(std::ceil(kMinEdgeSeconds * rate)));
        for (std::size_t i = 0; i < fade; ++i)
            for (std::size_t c = 0; c < channels; ++c)
                mix[(totalFrames - 1 - i) * channels + c] *= static_cast<double>(i) / fade;
    }

    double peak = 0.0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    double gain = sequence.gain;
    if (peak * gain > kPeakCeiling)
        gain = kPeakCeiling / peak;

    if (format.sampleFormat == SampleFormat::Int16) {
        out.s16.resize(mix.size());
        for (std::size_t i = 0; i < mix.size(); ++i)
            out.s16[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    } else {
        out.f32.resize(mix.size());
        for (std::size_t i = 0; i < mix.size(); ++i)
            out.f32[i] = static_cast<float>(std::clamp(mix[i] * gain, -1.0, 1.0));
    }
    return out;
}

} // namespace Engine::Synth
