#pragma once
// The engine's one random source: xoshiro128** (Blackman and Vigna), seeded through
// splitmix64. Every draw is computed with integer arithmetic and a fixed float mapping, so a
// seed gives the same sequence on every standard library and platform. Not for secrets (see
// Platform::SecureRandomBytes). Main thread only.

#include <array>
#include <cstdint>

namespace Engine {

class Random {
public:
    // The generator's whole state; save and restore it to replay a stretch of draws.
    struct State {
        std::array<std::uint32_t, 4> s{};
        bool operator==(const State&) const = default;
    };

    // Restarts the sequence from `seed`. Until the first call the source is seeded from the
    // operating system's secure random bytes, so unseeded runs differ.
    static void InitState(std::int32_t seed);

    // The current state, and its restore (an all-zero state, which the generator cannot leave,
    // is refused).
    static State state();
    static void state(const State& value);

    // A uniform float in [0, 1], both ends included.
    static float value();

    // A uniform float in [min, max], both ends included; min when min == max. With min > max the
    // result lies in [max, min].
    static float Range(float min, float max);

    // A uniform int in [min, maxExclusive); min when min == maxExclusive. With maxExclusive < min
    // the range is mirrored, giving (maxExclusive, min]. Unbiased over the full int span.
    static int Range(int min, int maxExclusive);

    // The next raw 32-bit output of the generator.
    static std::uint32_t NextUInt();
};

} // namespace Engine
