// UI frame cost of the open options popup on a 1080 x 1920 screen, headless: one engine frame
// (the canvas update and layout in its render phase, the event system, the popup's components)
// and the draw list built from it, as a window draws it every frame, in English and in Korean;
// and the heap allocations a warm frame makes.

#include "support/AllocationCounter.h"
#include "support/OptionsPopupScene.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/DrawList.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/persistence/SecurePrefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using BenchSupport::g_allocations;
using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;

void BM_OptionsPopupFrame(benchmark::State& state) {
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    Engine::PlayerPrefs::Open(std::filesystem::path()); // in memory: the run leaves no file
    BenchSupport::BuildOptionsPopupScene(static_cast<LANGUAGE>(state.range(0)));
    Engine::UI::DrawList list;
    for (int i = 0; i < 10; ++i) { // warm: lists and label layouts at their size
        Engine::Runtime::Step();
        Engine::UI::Canvas::BuildDrawList(list);
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        Engine::Runtime::Step();
        Engine::UI::Canvas::BuildDrawList(list);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["items"] = static_cast<double>(list.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Engine::PlayerPrefs::Close();
    Tolvan::SecurePrefs::Reset();
}
BENCHMARK(BM_OptionsPopupFrame)
    ->Arg(static_cast<int>(LANGUAGE::ENGLISH))
    ->Arg(static_cast<int>(LANGUAGE::KOREAN))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
