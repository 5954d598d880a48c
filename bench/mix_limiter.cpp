// The final mix's limiter: what one mixer chunk (1024 stereo frames at 48 kHz, 21 ms of sound)
// costs the mixer thread, for a mix below the ceiling and for one the limiter has to turn down.

#include "engine/audio/MixLimiter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kChunkFrames = 1024;

void BM_MixLimiterChunk(benchmark::State& state) {
    const double amplitude = static_cast<double>(state.range(0)) / 100.0;
    std::vector<float> source(kRate * 2); // one second, the chunks walk through it
    for (std::size_t f = 0; f < source.size() / 2; ++f) {
        const double t = static_cast<double>(f) / kRate;
        source[2 * f] = static_cast<float>(amplitude * std::sin(6.283185307179586 * 220.0 * t));
        source[2 * f + 1] = static_cast<float>(amplitude * std::sin(6.283185307179586 * 331.0 * t));
    }
    Engine::MixLimiter limiter(kRate, 2);
    std::vector<float> chunk(kChunkFrames * 2);
    std::size_t at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (float& sample : chunk) {
            sample = source[at];
            at = at + 1 == source.size() ? 0 : at + 1;
        }
        state.ResumeTiming();
        limiter.Process(chunk.data(), kChunkFrames);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kChunkFrames));
    state.SetLabel(amplitude > 1.0 ? "turned down" : "below the ceiling");
}
// Peak level in percent of full scale.
BENCHMARK(BM_MixLimiterChunk)->Arg(50)->Arg(160)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
