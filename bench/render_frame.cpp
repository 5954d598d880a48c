// A frame drawn by the SDL backend's software renderer (no display: SDL's dummy video
// driver), with 1,000 and 10,000 of the game's bullets (its four bullet templates in turn) in
// view: the cost per bullet. And the time from a cold start of the backend and the game scene to
// the first presented frame.
#include "game/scene/GameScene.h"
#include "game/scene/WindowScene.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"

#include "support/OffscreenDesc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using BenchSupport::OffscreenDesc;

// `count` bullets of the first `kindCount` templates in turn, spread over a portrait view 10 units tall, on a
// camera like the game's; false when the bullet templates cannot be read.
bool BuildBulletField(int count, int kindCount) {
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    Zibber::GameScene::ApplyLayerSettings();
    Zibber::GameScene::RegisterComponentTypes();
    const char* const kinds[] = {"Templates/Bullets/Small", "Templates/Bullets/Fast",
                                 "Templates/Bullets/Aimed", "Templates/Bullets/Big"};
    std::shared_ptr<const Engine::Template> templates[4];
    for (int i = 0; i < 4; ++i)
        if (!(templates[i] = Engine::Resources::LoadTemplate(kinds[i])))
            return false;
    Engine::SceneObject* camera = Engine::SceneObject::Create("Camera");
    camera->transform()->position({0.0f, 0.0f, -10.0f});
    camera->AddComponent<Engine::Camera>();
    std::uint32_t seed = 12345u;
    const auto next = [&seed] { // a small fixed-seed generator: the same field every run
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* bullet = templates[i % kindCount]->Instantiate().Get();
        bullet->transform()->position({(next() - 0.5f) * 5.6f, (next() - 0.5f) * 10.0f, 0.0f});
    }
    return true;
}

void BM_RenderBullets(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int kinds = static_cast<int>(state.range(1)); // 4: the level's mix; 1: small ones only
    Engine::Runtime::Reset();
    auto backend = Engine::Sdl::SdlBackend::Create(OffscreenDesc());
    if (!backend) {
        state.SkipWithError("no SDL backend");
        return;
    }
    const bool software = backend->isSoftwareRenderer();
    Engine::Runtime::SetBackend(std::move(backend));
    if (!BuildBulletField(count, kinds)) {
        state.SkipWithError("no bullet templates");
        return;
    }
    Engine::Runtime::Step(); // textures rasterised, lists sized
    // The drawing alone: the draw list, the copies, the present. The bullets' own steps and the
    // physics are the frame benchmarks' business.
    Engine::Backend* drawer = Engine::Runtime::backend();
    for (auto _ : state) {
        drawer->Render();
        drawer->Present();
    }
    state.counters["per_bullet"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["software"] = software ? 1.0 : 0.0;
    Engine::Runtime::Reset();
}
// Arguments: bullets, kinds of bullet (1: the small one, 18 px across; 4: all four in turn, the
// big soft one 48 px across).
BENCHMARK(BM_RenderBullets)
    ->ArgNames({"bullets", "kinds"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 4})
    ->Args({10000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// From nothing to the first frame of the game scene on screen: SDL video, the window and the
// renderer, fonts, the scene's objects, one frame with its texts and controls, the present.
// Argument 0: offscreen on the software renderer; 1: a real window on SDL's default driver
// (the hardware renderer where there is one; without a display SDL picks its offscreen driver).
void BM_StartToFirstFrame(benchmark::State& state) {
    Engine::Sdl::BackendDesc desc = OffscreenDesc();
    if (state.range(0) == 1) {
        desc = Engine::Sdl::BackendDesc{};
        desc.audio = false;
        desc.vsync = false; // the first present should not wait for a refresh
    }
    for (auto _ : state) {
        Engine::Runtime::Reset();
        auto backend = Engine::Sdl::SdlBackend::Create(desc);
        if (!backend) {
            state.SkipWithError("no SDL backend");
            return;
        }
        Engine::Runtime::SetBackend(std::move(backend));
        Zibber::WindowScene::Register();
        Engine::SceneManager::LoadScene(Zibber::GameScene::BUILD_INDEX);
        Engine::Runtime::Step();
        state.PauseTiming();
        Engine::Runtime::Reset(); // tearing down is not part of the start
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
