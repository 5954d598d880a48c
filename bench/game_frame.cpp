// One whole frame of the real game as a window plays it: the game scene with the window's view
// (its screen texts), the on-screen controller panels and the silent sound bank, on the shipped
// tables, with an invincible hero so the run goes on. Drawn by the SDL backend's software
// renderer on SDL's dummy video driver (sprites, the UI's draw list, its texts and the view's
// labels), or headless. Reports the time per frame, heap allocations per frame and the frames
// that allocated at all: the goal is none in a steady frame, also when the bullets in flight
// reach a new peak.

#include "game/scene/GameScene.h"
#include "game/sound/GameSounds.h"
#include "game/run/PlayManager.h"
#include "game/scene/WindowScene.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Random.h"

#include "support/AllocationCounter.h"
#include "support/OffscreenDesc.h"

#include <benchmark/benchmark.h>

namespace {

using BenchSupport::g_allocations;

constexpr double kStep = 1.0 / 60.0;

// Which screen the measured frames show.
enum Screen : int64_t { LOBBY = 0, PLAYING = 1, RESULT = 2 };

bool InstallBackend(bool drawn) {
    if (!drawn) {
        Engine::HeadlessBackend::Install({.fixedStep = kStep});
        return true;
    }
    auto backend = Engine::Sdl::SdlBackend::Create(BenchSupport::OffscreenDesc());
    if (!backend)
        return false;
    Engine::Runtime::SetBackend(std::move(backend));
    return true;
}

void BM_GameFrame(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const auto screen = static_cast<Screen>(state.range(1));
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    if (!InstallBackend(drawn)) {
        state.SkipWithError("no SDL backend");
        return;
    }
    Engine::Random::InitState(7);
    Zibber::GameSounds::Build();
    Zibber::PlayView::RegisterSprites();
    Zibber::GameSceneDesc desc = Zibber::WindowScene::Desc();
    desc.heroInvincible = true;
    Zibber::GameScene::Register(desc);
    Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX);
    Engine::Runtime::Step();
    if (screen != LOBBY) {
        Zibber::PlayManager::ReqStartPlay();
        // Into the shipped level, where its endless repetitions have begun: 125 s of play.
        for (int i = 0; i < 125 * 60; ++i)
            Engine::Runtime::Step();
    }
    if (screen == RESULT)
        Zibber::PlayManager::ReqResultPlay();
    for (int i = 0; i < 60; ++i) // labels laid out, texts rasterised, lists sized
        Engine::Runtime::Step();

    long long allocations = 0;
    long long allocatingFrames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        Engine::Runtime::Step();
        const long long made = g_allocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
    }
    const auto expected = screen == LOBBY     ? Zibber::PLAY_STATUS::NONE
                          : screen == PLAYING ? Zibber::PLAY_STATUS::PLAYING
                                              : Zibber::PLAY_STATUS::RESULT;
    if (Zibber::PlayManager::playStatus().value() != expected)
        state.SkipWithError("the screen changed during the measurement");
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["alloc_frames"] = benchmark::Counter(static_cast<double>(allocatingFrames));
    Zibber::GameSounds::Clear();
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
}
// Arguments: drawn (0 headless, 1 the software renderer), the screen.
BENCHMARK(BM_GameFrame)
    ->ArgsProduct({{0, 1}, {LOBBY, PLAYING, RESULT}})
    ->ArgNames({"drawn", "screen"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
