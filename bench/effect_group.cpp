// Effect group costs: one bullet sound request through SoundManager::PlayEffectGroup on the game's
// sound manager (8 voices, headless clips), while voices keep finishing (the steady state of a
// run), and while every voice is busy (requests are dropped). Heap allocations per request once
// the voices are warm: the goal is none.

#include "game/sound/GameSounds.h"
#include "game/sound/NSoundManager.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

using Zibber::GameSounds;

constexpr int kVoices = 8;

Zibber::NSoundManager* FreshManager() {
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    GameSounds::Build();
    return Zibber::NSoundManager::Create({.groupVoices = kVoices});
}

// Requests in rounds of kVoices, each round followed by enough time for every voice to finish.
void BM_EffectGroupPlay(benchmark::State& state) {
    Zibber::NSoundManager* manager = FreshManager();
    const Engine::AudioClipRef clip = GameSounds::Get(GameSounds::BULLET_SMALL);
    const float finish = clip->length() + 0.01f;
    for (int warm = 0; warm < 4 * kVoices; ++warm) {
        manager->PlayEffectGroup(clip);
        Engine::AudioSource::AdvanceAll(finish);
    }
    long long allocations = 0;
    int played = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < kVoices; ++i)
            played += manager->PlayEffectGroup(clip) != nullptr ? 1 : 0;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        Engine::AudioSource::AdvanceAll(finish);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kVoices);
    state.counters["allocs/request"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations() * kVoices));
    state.counters["played/request"] =
        benchmark::Counter(static_cast<double>(played) / static_cast<double>(state.iterations() * kVoices));
    Engine::Runtime::Reset();
    GameSounds::Clear();
}
BENCHMARK(BM_EffectGroupPlay);

// Every voice sounds a long clip: each request scans the voices and is dropped.
void BM_EffectGroupBusy(benchmark::State& state) {
    Zibber::NSoundManager* manager = FreshManager();
    const Engine::AudioClipRef clip = GameSounds::Get(GameSounds::BGM_LOBBY);
    for (int i = 0; i < kVoices; ++i)
        manager->PlayEffectGroup(clip);
    const long long before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->PlayEffectGroup(clip));
    state.counters["allocs/request"] =
        benchmark::Counter(static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
                           static_cast<double>(state.iterations()));
    Engine::Runtime::Reset();
    GameSounds::Clear();
}
BENCHMARK(BM_EffectGroupBusy);

} // namespace

BENCHMARK_MAIN();
