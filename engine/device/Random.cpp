/*
 * Produces random numbers from one shared 128-bit state, which NextUInt advances by one step per
 * draw. The float and integer helpers build on that step, so any call to them shifts the sequence
 * seen by later callers. A 32-bit seed is spread over the four state words by SplitMix64.
 */
#include "engine/device/Random.h"

#include "platform/crypto/SecureRandom.h"

#include <cstdint>

namespace Engine {

namespace {

// Advances x by a fixed odd step and returns a mixed copy, so successive calls on the same x give
// different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 31, since a shift by 32 is undefined.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

Random::State FromSeed64(std::uint64_t seed) {
    Random::State state;
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if (state.s[0] == 0 && state.s[1] == 0 && state.s[2] == 0 && state.s[3] == 0)
        state.s[0] = 1; // xoshiro never leaves the all-zero state
    return state;
}

Random::State& Current() {
    // Seeded on first access, which may be a draw, a state read or InitState itself.
    static Random::State state = FromSeed64(Platform::SecureRandom64());
    return state;
}

// [0, 1] with both ends reachable: 24 random bits over 2^24 - 1 steps, exact in a float.
float UnitClosed(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

// Uniform in [0, span) for span >= 1, without modulo bias (Lemire's multiply-and-reject).
std::uint32_t Below(std::uint32_t span) {
    std::uint64_t m = static_cast<std::uint64_t>(Random::NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the count of low values to reject. For span 6 it is 4: a draw of
        // 0x80000000 leaves low 0 and is redrawn, while 0x80000001 leaves low 6 and gives 3. The
        // division is needed only when low < span.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Random::NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

} // namespace

void Random::InitState(std::int32_t seed) {
    // Sign-extend so that negative seeds are as distinct as positive ones.
    Current() = FromSeed64(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

Random::State Random::state() {
    return Current();
}

void Random::state(const State& value) {
    if (value.s[0] == 0 && value.s[1] == 0 && value.s[2] == 0 && value.s[3] == 0)
        return;
    Current() = value;
}

std::uint32_t Random::NextUInt() {
    auto& s = Current().s;
    // Both result and t must be taken from s[1] before the steps below change it.
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    return UnitClosed(NextUInt());
}

float Random::Range(float min, float max) {
    // Draws even when min == max, unlike the int overload, which then leaves the state alone.
    const float t = value();
    const float result = min + (max - min) * t;
    // Rounding of min + (max - min) * t can step just past an end; keep the promise of the range.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return result < lo ? lo : (result > hi ? hi : result);
}

int Random::Range(int min, int maxExclusive) {
    if (min == maxExclusive)
        return min;
    if (maxExclusive > min) {
        // Widened to 64 bits because the difference can overflow an int; the largest span,
        // 4294967295, still fits 32 bits.
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }
    // Counts down from min: Range(5, 2) has span 3 and gives 5, 4 or 3.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - maxExclusive);
    return static_cast<int>(static_cast<std::int64_t>(min) - Below(span));
}

} // namespace Engine
