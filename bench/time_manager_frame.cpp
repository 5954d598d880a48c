// One frame of the time manager with nothing to fetch: the clocks move, the second and the day
// are checked, the foreground time grows, the expiry is worked out. Reported with the heap
// allocations per frame (the goal is none). The frame is the manager's own Update, called on a
// manager whose first fetch has finished (no endpoint set, so the device clock is used), with
// the engine's store in memory.

#include "support/AllocationCounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/time/TimeManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Calls the protected frame step, as the engine does.
class BenchTimeManager final : public Tolvan::TimeManager {
public:
    void Frame() { Update(); }
};

void BM_TimeManagerFrame(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zibber-bench-time-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::Application::persistentDataPath(folder);
    Engine::PlayerPrefs::Open({});
    Tolvan::SecurePrefs::Reset();
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    BenchTimeManager* manager = Engine::SceneObject::Create("TimeManager")->AddComponent<BenchTimeManager>();
    for (int i = 0; i < 3; ++i)
        Engine::Runtime::Step(); // Start, the first fetch (it falls back at once) and a frame
    if (!Tolvan::TimeManager::isFetchedFinished())
        state.SkipWithError("the first fetch did not finish");

    const long long before = BenchSupport::g_allocations.load();
    for (auto _ : state) {
        manager->Frame();
        benchmark::DoNotOptimize(Tolvan::TimeManager::Now());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));

    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Engine::PlayerPrefs::Close();
    Tolvan::SecurePrefs::Reset();
    Engine::Application::persistentDataPath({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TimeManagerFrame);

} // namespace

BENCHMARK_MAIN();
