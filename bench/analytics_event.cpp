// Logging an analytics event from the frame through FirebaseManager::Analytics to the local SDK,
// whose background writer appends it to a file: the frame's side builds the event's line (its one
// allocation) and hands it to the writer's queue without waiting for the disk. "allocs" counts
// heap allocations per event of the whole program (the writer reuses its buffers, so in a steady
// state they are the frame's), p50/p99/p999/slowest_ns the time of single calls, "dropped" the
// events the queue had no room for when the loop outran the disk.

#include "framework/online/FirebaseManager.h"

#include "platform/analytics/LocalAnalytics.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using BenchSupport::g_allocations;
using Tolvan::FirebaseManager;

std::shared_ptr<Platform::LocalAnalytics> ReadyService() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zibber-bench-analytics";
    std::filesystem::remove_all(folder);
    Platform::LocalAnalyticsDesc desc;
    desc.path = folder / "analytics.jsonl";
    desc.testMode = true; // ready at once
    desc.maxFileBytes = 64 * 1024 * 1024;
    desc.queueCapacity = 1 << 16;
    auto sdk = std::make_shared<Platform::LocalAnalytics>(desc);
    FirebaseManager::SetSdk(sdk);
    FirebaseManager::InitFirebase();
    return sdk;
}

// Times `log` alone; with a gap, the rest of a frame passes (untimed) before the next event.
template <class Log> void RunLogging(benchmark::State& state, Log log, std::chrono::microseconds gap = {}) {
    const std::shared_ptr<Platform::LocalAnalytics> sdk = ReadyService();
    for (int i = 0; i < 1000; ++i) // the writer's buffers reach their steady size
        log();
    sdk->Flush();
    const std::uint64_t droppedBefore = sdk->writer().droppedLines();
    std::vector<std::int64_t> took;
    took.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long before = g_allocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        log();
        took.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count());
        if (gap.count() > 0) {
            state.PauseTiming();
            const auto until = std::chrono::steady_clock::now() + gap;
            while (std::chrono::steady_clock::now() < until) {
            }
            state.ResumeTiming();
        }
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The slowest calls of a loaded machine are the thread's time slices running out; the
    // percentiles show what a call costs otherwise.
    std::sort(took.begin(), took.end());
    const auto percentile = [&took](double p) {
        return took.empty() ? 0.0
                            : static_cast<double>(took[static_cast<std::size_t>(p * (took.size() - 1))]);
    };
    state.counters["p50_ns"] = percentile(0.5);
    state.counters["p99_ns"] = percentile(0.99);
    state.counters["p999_ns"] = percentile(0.999);
    state.counters["slowest_ns"] = percentile(1.0);
    sdk->Flush();
    state.counters["dropped"] = static_cast<double>(sdk->writer().droppedLines() - droppedBefore);
    FirebaseManager::SetSdk(nullptr);
}

void BM_LogEventName(benchmark::State& state) {
    RunLogging(state, [] { FirebaseManager::Analytics::LogEvent("Interstitial_ClickTimeLimit"); });
}
BENCHMARK(BM_LogEventName)->Iterations(1000000);

void BM_LogEventWithNumber(benchmark::State& state) {
    RunLogging(state, [] { FirebaseManager::Analytics::LogEvent("RunEnded", "ms", std::int64_t{123456}); });
}
BENCHMARK(BM_LogEventWithNumber)->Iterations(1000000);

void BM_LogEventWithParameters(benchmark::State& state) {
    const std::vector<Platform::AnalyticsParameter> parameters{{"RewardType", "Coin"},
                                                               {"ButtonName", "Result"}};
    RunLogging(state, [&parameters] {
        FirebaseManager::Analytics::LogEvent("RewardVideo_StartedPlay", parameters);
    });
}
BENCHMARK(BM_LogEventWithParameters)->Iterations(1000000);

// A few events a frame, as a game logs them: the writer keeps up and nothing is dropped.
void BM_LogEventPerFrame(benchmark::State& state) {
    RunLogging(
        state, [] { FirebaseManager::Analytics::LogEvent("ShareApp", "ShareType", "link"); },
        std::chrono::microseconds(1000));
}
BENCHMARK(BM_LogEventPerFrame)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
