#include "engine/audio/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace {

using Engine::MixLimiter;

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

// `seconds` of stereo frames made by `left` and `right` of the time in seconds.
std::vector<float> Stereo(double seconds, const std::function<double(double)>& left,
                          const std::function<double(double)>& right) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        out[2 * f] = static_cast<float>(left(t));
        out[2 * f + 1] = static_cast<float>(right(t));
    }
    return out;
}

std::function<double(double)> Sine(double hz, double amplitude) {
    return [=](double t) { return amplitude * std::sin(kTwoPi * hz * t); };
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// Runs the limiter one frame at a time and records the gain of every frame.
std::vector<double> LimitFrameByFrame(MixLimiter& limiter, std::vector<float>& samples) {
    std::vector<double> gains;
    for (std::size_t f = 0; f < samples.size() / 2; ++f) {
        limiter.Process(samples.data() + 2 * f, 1);
        gains.push_back(limiter.gain());
    }
    return gains;
}

// Below the ceiling the mix comes out sample for sample, only delayed by the look-ahead.
TEST(MixLimiter, QuietMixPassesUnchangedAfterTheLookAhead) {
    MixLimiter limiter(kRate, 2);
    const std::size_t lag = limiter.latencyFrames();
    EXPECT_EQ(lag, 96u); // 2 ms
    const std::vector<float> in = Stereo(0.2, Sine(440.0, 0.9), Sine(97.0, -0.7));
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size() / 4); // in two blocks: the delay carries over
    limiter.Process(out.data() + out.size() / 2, out.size() / 4);
    for (std::size_t i = 0; i < 2 * lag; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    for (std::size_t i = 2 * lag; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], in[i - 2 * lag]) << i;
    EXPECT_EQ(limiter.gain(), 1.0);
}

// Loud sums, a lone spike and one loud channel: nothing passes the ceiling, and the gain moves
// in small steps (a ramp over the look-ahead down, the release up): peaks are turned down,
// not cut off.
TEST(MixLimiter, NothingPassesTheCeilingAndTheGainNeverJumps) {
    struct Case {
        const char* name;
        std::vector<float> samples;
    };
    const auto burst = [](double t) { return 0.6 * std::sin(kTwoPi * 330.0 * t) + (t > 0.1 && t < 0.3 ? 0.9 : 0.0); };
    const auto spike = [](double t) { return std::fabs(t - 0.1) < 1.0 / kRate ? 12.0 : 0.1 * std::sin(kTwoPi * 50 * t); };
    std::vector<Case> cases;
    cases.push_back({"music with an effect on top", Stereo(0.5, burst, Sine(220.0, 0.5))});
    cases.push_back({"one-sample spike", Stereo(0.3, spike, spike)});
    cases.push_back({"square at 4x full scale", Stereo(0.3, [](double t) { return std::sin(kTwoPi * 60 * t) > 0 ? 4.0 : -4.0; }, Sine(60.0, 0.1))});
    for (Case& c : cases) {
        MixLimiter limiter(kRate, 2);
        const float ceiling = limiter.settings().ceiling;
        const std::vector<double> gains = LimitFrameByFrame(limiter, c.samples);
        EXPECT_LE(Peak(c.samples), ceiling + 1e-6f) << c.name;
        EXPECT_GT(Peak(c.samples), ceiling * 0.9f) << c.name << ": limited, not silenced";
        double largestStep = 0.0;
        for (std::size_t i = 1; i < gains.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(gains[i - 1] - gains[i]));
        EXPECT_LT(largestStep, 1.0 / static_cast<double>(limiter.latencyFrames()) + 1e-9) << c.name;
    }
}

// Both channels share the gain, and once the loud part is over the gain comes back to 1
// over the release, not at once.
TEST(MixLimiter, ChannelsShareTheGainAndItRecoversOverTheRelease) {
    MixLimiter limiter(kRate, 2);
    const auto loudThenQuiet = [](double t) { return (t < 0.2 ? 2.0 : 0.2) * std::sin(kTwoPi * 440.0 * t); };
    std::vector<float> in = Stereo(1.0, loudThenQuiet, Sine(440.0, 0.1));
    std::vector<float> out = in;
    const std::vector<double> gains = LimitFrameByFrame(limiter, out);
    const std::size_t lag = limiter.latencyFrames();
    // While loud the gain holds at what the peaks need, with no pumping between the peaks.
    const auto loud = std::minmax_element(gains.begin() + kRate / 10, gains.begin() + kRate / 5);
    EXPECT_NEAR(*loud.first, 0.49, 0.01);
    EXPECT_LT(*loud.second - *loud.first, 0.005);
    for (std::size_t f = kRate / 10; f < kRate / 5; f += 7) { // the image does not shift
        if (std::fabs(in[2 * (f - lag) + 1]) > 0.01f) {
            EXPECT_NEAR(out[2 * f] / in[2 * (f - lag)], out[2 * f + 1] / in[2 * (f - lag) + 1], 1e-3) << f;
        }
    }
    const double soonAfter = gains[static_cast<std::size_t>(0.21 * kRate)];
    EXPECT_LT(soonAfter, 0.7) << "no instant recovery";
    EXPECT_GT(gains.back(), 0.99);
}

} // namespace
