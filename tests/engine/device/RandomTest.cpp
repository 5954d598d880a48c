/*
 * Checks the seeded random generator: its exact output, replay from a seed or a saved state, and
 * the limits of its ranges. The generator is one shared state, so each test first seeds it or sets
 * its state and does not depend on what ran before. Rare outputs such as all zeros or all ones are
 * not waited for. StateGiving computes a state that produces them on the next draw, and the test
 * then checks the ends of the float range exactly.
 */
#include "engine/device/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using Engine::Random;

// The first outputs of xoshiro128** seeded through splitmix64 with seed 42, worked out by a
// separate reference implementation: a changed generator or seeding breaks every replay.
TEST(Random, SeedGivesTheDocumentedSequence) {
    Random::InitState(42);
    const std::array<std::uint32_t, 4> expected = {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u};
    for (std::uint32_t value : expected)
        EXPECT_EQ(Random::NextUInt(), value);
}

TEST(Random, SameSeedReplaysEveryKindOfDrawAndStateRestores) {
    // Mixes the three kinds of draw so that a change in how much state one of them uses shifts all
    // later values. The integers 0 to 12 convert to float without loss.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::value());
            out.push_back(Random::Range(-3.0f, 7.5f));
            out.push_back(static_cast<float>(Random::Range(0, 13)));
        }
        return out;
    };
    Random::InitState(-7);
    const auto first = draw();
    Random::InitState(-7);
    EXPECT_EQ(draw(), first);
    Random::InitState(7);
    EXPECT_NE(draw(), first) << "another seed, another sequence";

    const Random::State saved = Random::state();
    const auto afterSave = draw();
    Random::state(saved);
    EXPECT_EQ(draw(), afterSave);

    const Random::State before = Random::state();
    Random::state(Random::State{}); // the all-zero state would give zeros forever
    EXPECT_EQ(Random::state(), before);
}

TEST(Random, IntRangeExcludesItsMaximumAndHandlesDegenerateAndMirroredRanges) {
    Random::InitState(1);
    struct Case {
        int min, maxExclusive, lowest, highest;
    };
    // The first bound is included and the second excluded in either direction, so (10, 5) gives 6
    // to 10. Equal bounds give that value.
    const Case cases[] = {
        {0, 1, 0, 0}, {0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 5, 5, 5}, {10, 5, 6, 10}, // mirrored: (5, 10]
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most five possible values, 2000 draws make a missed one practically impossible,
        // and the fixed seed makes the result repeatable.
        for (int i = 0; i < 2000; ++i)
            seen.insert(Random::Range(c.min, c.maxExclusive));
        EXPECT_EQ(*seen.begin(), c.lowest) << c.min << ".." << c.maxExclusive;
        EXPECT_EQ(*seen.rbegin(), c.highest) << c.min << ".." << c.maxExclusive;
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1))
            << "every value is reached";
    }
    // The width of this range is 2^32 - 1, which does not fit in an int, so the range arithmetic
    // must not be done in signed int.
    const int full = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(full, std::numeric_limits<int>::max());
}

TEST(Random, IntRangeIsUniform) {
    Random::InitState(2024);
    std::array<int, 6> counts{};
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++counts[static_cast<std::size_t>(Random::Range(0, 6))];
    // The tolerance of 500 is more than five standard deviations.
    for (int count : counts) // expected 10000, standard deviation about 91
        EXPECT_NEAR(count, draws / 6, 500);
}

// A state whose next raw output is `output`: xoshiro128** outputs rotl(s1 * 5, 7) * 9, so s1 is
// found by inverting the odd multipliers modulo 2^32.
Random::State StateGiving(std::uint32_t output) {
    // Newton's iteration for an odd a. Starting with x = a, the lowest 3 bits are right, and each
    // round doubles that: 6, 12, 24, 48. Five rounds therefore cover 32 bits. An even a has no
    // inverse.
    auto inverse = [](std::uint32_t a) {
        std::uint32_t x = a;
        for (int i = 0; i < 5; ++i)
            x *= 2u - a * x;
        return x;
    };
    const std::uint32_t rotated = output * inverse(9u);
    // Rotates right by 7 to undo the left rotation of the output step.
    const std::uint32_t product = (rotated >> 7) | (rotated << 25);
    Random::State state;
    // The other words are not zero, so the state is never all zero, even when output 0 makes the
    // second word 0. An all-zero state would be refused by the setter.
    state.s = {1u, product * inverse(5u), 2u, 3u};
    return state;
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
    struct Case {
        std::uint32_t raw;
        float min, max, expected;
    };
    // Raw 0 must give the first bound and all ones the second, also when the bounds are swapped.
    // The pair -1 and 0.1 catches rounding: in float arithmetic, -1 + (0.1 - -1) comes out
    // slightly above 0.1.
    const Case cases[] = {
        {0x00000000u, 2.0f, 4.0f, 2.0f}, {0xFFFFFFFFu, 2.0f, 4.0f, 4.0f}, {0xFFFFFFFFu, -1.0f, 0.1f, 0.1f},
        {0x00000000u, 4.0f, 2.0f, 4.0f}, {0xFFFFFFFFu, 4.0f, 2.0f, 2.0f}, {0x12345678u, 3.5f, 3.5f, 3.5f},
    };
    for (const Case& c : cases) {
        Random::state(StateGiving(c.raw));
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected)
            << std::hex << c.raw << " " << c.min << ".." << c.max;
    }
    Random::state(StateGiving(0xFFFFFFFFu));
    EXPECT_EQ(Random::value(), 1.0f);

    Random::InitState(99);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-0.3f, 0.7f);
        ASSERT_GE(v, -0.3f);
        ASSERT_LE(v, 0.7f);
    }
}

} // namespace
