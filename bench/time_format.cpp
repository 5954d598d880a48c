// Cost of one duration text: a run's time written by the English spelt-out format with tenths
// ("1h 2m 3.5s"), into a string kept from the last call as the play screens do, and into a new
// string as a one-off caller would.

#include "framework/time/DurationText.h"
#include "framework/time/TimeFormat.h"

#include "platform/culture/Culture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Tolvan::TimeFormat;

void BM_DurationTextReused(benchmark::State& state) {
    Platform::Culture::SetCurrent("en-US");
    std::string text;
    float seconds = 3723.5f;
    for (auto _ : state) {
        text.clear();
        Tolvan::FloatExtensions::AppendRemainSeconds(seconds, TimeFormat::EnglishFullTextMilli(), text);
        benchmark::DoNotOptimize(text.data());
        seconds += 0.1f;
    }
}
BENCHMARK(BM_DurationTextReused);

void BM_DurationTextNew(benchmark::State& state) {
    Platform::Culture::SetCurrent("en-US");
    float seconds = 3723.5f;
    for (auto _ : state) {
        std::string text = Tolvan::FloatExtensions::RemainSecondsToText(seconds, TimeFormat::EnglishFullTextMilli());
        benchmark::DoNotOptimize(text.data());
        seconds += 0.1f;
    }
}
BENCHMARK(BM_DurationTextNew);

} // namespace

BENCHMARK_MAIN();
