// Draw-list build cost: RenderQueue::Build over a bullet-hell scene of N sprite renderers (two
// thirds in view, mixed sorting orders), and the heap allocations one warm Build makes (the goal
// is none).

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

using namespace Engine;

void BuildScene(int count, Camera*& camera) {
    Runtime::Reset();
    Screen::Reset(); // 720 x 1280: the camera sees x within +-2.8 and y within +-5
    SpriteRegistry::Clear();
    SpriteRegistry::Register({"bullet", SpriteShape::Circle});
    SpriteRegistry::Register({"glow", SpriteShape::Glow});
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform()->position({0.0f, 0.0f, -10.0f});
    camera = eye->AddComponent<Camera>();
    for (int i = 0; i < count; ++i) {
        SceneObject* object = SceneObject::Create("Bullet");
        // A spiral reaching 1.5 times past the view's edge: about two thirds are in view.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float angle = static_cast<float>(i) * 2.399f;
        object->transform()->position({std::cos(angle) * 6.0f * t, std::sin(angle) * 9.0f * t, 0.0f});
        SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite(i % 5 == 0 ? "glow" : "bullet");
        renderer->sortingOrder(i % 3);
        renderer->size({0.2f, 0.2f});
    }
}

void BM_RenderQueueBuild(benchmark::State& state) {
    Camera* camera = nullptr;
    BuildScene(static_cast<int>(state.range(0)), camera);
    RenderQueue queue;
    queue.Build(*camera); // warm: the list reaches its size once
    const long long before = g_allocations.load();
    queue.Build(*camera);
    state.counters["allocs_warm_build"] = static_cast<double>(g_allocations.load() - before);
    for (auto _ : state) {
        queue.Build(*camera);
        benchmark::DoNotOptimize(queue.items().data());
    }
    state.counters["drawn"] = static_cast<double>(queue.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::Reset();
}
BENCHMARK(BM_RenderQueueBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
