// The ad manager's frame step with nothing queued: what every frame of the game pays for the
// SDK's hand-over to the main thread once the ads are set up. Reported with the heap allocations
// per frame (the goal is none).

#include "support/AllocationCounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "framework/ads/AdManager.h"
#include "framework/behaviour/StaticReset.h"
#include "platform/ads/LocalAdSdk.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Calls the protected frame step, as the engine does.
class BenchAdManager final : public Tolvan::AdManager {
public:
    void Frame() { Update(); }
};

// A manager set up over the local SDK in test mode, every first answer given and drained.
BenchAdManager* StartManager(benchmark::State& state, const std::shared_ptr<Platform::Ads::LocalAdSdk>& sdk) {
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Tolvan::AdManager::SetSdk(sdk);
    Tolvan::AdManager::IS_FORCED_SET = true;
    auto* manager = Engine::SceneObject::Create("AdManager")->AddComponent<BenchAdManager>();
    manager->m_szInterstitialUnitId = "0123456789abcdef0123456789abcdef";
    manager->m_szBannerUnitId = "fedcba9876543210fedcba9876543210";
    manager->m_szRewardedUnitId = "00112233445566778899aabbccddeeff";
    Engine::Runtime::Step();
    sdk->WaitIdle();
    Engine::Runtime::Step();
    if (!Tolvan::AdManager::isInitialized())
        state.SkipWithError("the ad manager did not initialise");
    return manager;
}

Platform::Ads::LocalAdSdkDesc TestMode() {
    Platform::Ads::LocalAdSdkDesc desc;
    desc.testMode = true;
    return desc;
}

void Finish() {
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
}

void BM_AdManagerFrameEmptyQueue(benchmark::State& state) {
    auto sdk = std::make_shared<Platform::Ads::LocalAdSdk>(TestMode());
    BenchAdManager* manager = StartManager(state, sdk);
    const long long before = BenchSupport::g_allocations.load();
    for (auto _ : state)
        manager->Frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(BenchSupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
    Finish();
}
BENCHMARK(BM_AdManagerFrameEmptyQueue);

} // namespace

BENCHMARK_MAIN();
