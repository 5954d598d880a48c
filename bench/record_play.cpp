// The cost of recording a finished run with the device cloud: UserManager::RecordPlay (a new
// best writes its protected local copy, committed to disk) and the frame's Poll that commits the
// leaderboard submission in the device cloud's database. One record per repetition, so the
// median and the 99th percentile are of single records. The data folder lives in the system's
// temporary folder; run on the device's own storage for device figures.

#include "game/GameCloud.h"
#include "game/UserManager.h"

#include "framework/cloud/CloudManager.h"
#include "framework/persistence/SecurePrefs.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/gameservices/GameServices.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game's cloud save in a scratch folder, loaded; kept for the program.
void EnsureGame() {
    static const bool ready = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("zibber-bench-record-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Application::persistentDataPath(folder);
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(folder / "prefs.db");
        Engine::HeadlessBackend::Install();
        Zibber::GameCloud::Build({});
        for (int i = 0; i < 5; ++i)
            Engine::Runtime::Step();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Engine::Application::persistentDataPath(), ignored);
        });
        return Tolvan::CloudManager::isDataLoaded();
    }();
    (void)ready;
}

double Percentile99(const std::vector<double>& samples) {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())))];
}

// `newBest`: every run beats the last one; otherwise every run is below the best.
void RecordOne(benchmark::State& state, bool newBest) {
    EnsureGame();
    static float next = 1000.0f;
    for (auto _ : state) {
        next += 0.25f;
        Zibber::UserManager::RecordPlay(newBest ? next : 1.0f);
        Tolvan::CloudManager::gameServices()->Poll();
    }
}

void BM_RecordPlayNewBest(benchmark::State& state) { RecordOne(state, true); }
void BM_RecordPlayBelowBest(benchmark::State& state) { RecordOne(state, false); }

BENCHMARK(BM_RecordPlayNewBest)
    ->Iterations(1)
    ->Repetitions(400)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile99)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordPlayBelowBest)
    ->Iterations(1)
    ->Repetitions(400)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile99)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
