// One full frame of a run with many bullets in flight: the spawner firing, every bullet flying
// and expiring, the hero, the play manager and the trigger physics (bullets against the hero and
// the field), on the real game scene, headless, with the shipped small-bullet template. The
// count stays steady: every frame one volley expires and a fresh one is launched from the warm
// idle stacks. Reports nanoseconds per bullet per frame and heap allocations per frame: the goals
// are 10,000 bullets within 2 ms a frame on one core, 100,000 within 5 ms, and no allocation once the
// stacks are warm.

#include "game/bullets/Bullet.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/device/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

constexpr int kFramesOfLife = 100; // each bullet lives this many frames
constexpr double kStep = 1.0 / 60.0;

// A level that keeps `inFlight` bullets up: one volley of inFlight / kFramesOfLife bullets every
// frame, each starting anywhere in the field and flying a random way for kFramesOfLife frames.
// Where the bullets fly: spread over the visible field in every direction (the densest case), or
// from a ring around the field, aimed across it at the hero with a spread, as the shipped level
// does.
enum Layout : int64_t { FIELD = 0, RING = 1 };

void LoadSteadyLevel(int inFlight, Layout layout, const std::string& bulletPath) {
    const int volley = inFlight / kFramesOfLife;
    const std::string lifeTime = std::to_string(kFramesOfLife * kStep - kStep / 2.0);
    std::string bullets = "Key,Group,isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,"
                          "PosRandomY_Max,MoveSpeed,RandomSpeed,MoveDirection,RandomDirection,LifeTime,"
                          "BulletResource\r\n";
    const std::string placement =
        layout == FIELD ? ",1,0,0,0,-2.7,2.7,-4.9,4.9,1,0.5,0,180," : ",1,1,6,0,0,1.5,0,360,6,0.5,-1,35,";
    for (int key = 1; key <= volley; ++key)
        bullets += std::to_string(key) + placement + lifeTime + "," + bulletPath + "\r\n";
    Zibber::BulletData::LoadTable(bullets);
    // Every frame (the interval is shorter than a frame), for ever.
    Zibber::BulletSpawnData::LoadTable(
        std::string("key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,"
                    "RandomGroupID\r\n1,1,0,0.01,0,7,\r\n"));
}

// The shipped small bullet, and the same bullet without its collider: the difference is what
// the trigger physics costs.
constexpr const char* kShippedBullet = "Templates/Bullets/Small";
constexpr const char* kNoColliderBullet = "Bench/BulletWithoutCollider";

void RunFrames(benchmark::State& state, const std::string& bulletPath) {
    const int inFlight = static_cast<int>(state.range(0));
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    Engine::HeadlessBackend::Install({.fixedStep = kStep});
    Zibber::GameSceneDesc desc;
    desc.heroInvincible = true;
    Zibber::GameScene::Register(desc);
    Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX);
    Engine::Templates::Register(kNoColliderBullet, [](Engine::SceneObject& root) {
        root.layer(Engine::LayerMask::NameToLayer("Bullet"));
        root.AddComponent<Engine::SpriteRenderer>()->sprite("BulletSmall");
        root.AddComponent<Zibber::Bullet>()->m_szShootClip = "bullet_small";
    });
    LoadSteadyLevel(inFlight, static_cast<Layout>(state.range(1)), bulletPath);
    Engine::Random::InitState(11);
    Engine::Runtime::Step();
    Zibber::PlayManager::ReqStartPlay();
    // Two lifetimes: every bullet of the steady state exists and has been reused at least once.
    for (int i = 0; i < 2 * kFramesOfLife + 10; ++i)
        Engine::Runtime::Step();

    long long allocations = 0;
    std::size_t flying = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        Engine::Runtime::Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        flying += Zibber::Bullet::flyingBullets().size();
    }
    if (Zibber::PlayManager::playStatus().value() != Zibber::PLAY_STATUS::PLAYING)
        state.SkipWithError("the run ended during the measurement");
    const auto frames = static_cast<double>(state.iterations());
    state.counters["bullets"] = benchmark::Counter(static_cast<double>(flying) / frames);
    state.counters["ns/bullet"] =
        benchmark::Counter(static_cast<double>(flying) / frames,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    Engine::Runtime::Reset();
    Tolvan::ResetBehaviourStatics();
}
void BM_RunFrame(benchmark::State& state) {
    RunFrames(state, kShippedBullet);
}
void BM_RunFrameWithoutPhysics(benchmark::State& state) {
    RunFrames(state, kNoColliderBullet);
}
// Arguments: bullets in flight, layout.
BENCHMARK(BM_RunFrame)
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {FIELD, RING}})
    ->ArgNames({"bullets", "ring"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrameWithoutPhysics)
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {FIELD, RING}})
    ->ArgNames({"bullets", "ring"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
