// UI frame cost: a list screen of N rows (an image, a label and a button each) in a clamped
// scroll view laid out by a grid, on an overlay canvas scaled from 720 x 1280 to 1080 x 1920.
// Measures one draw-list build (canvas update, layout, labels) and one pointer raycast, the two
// things the UI adds to every frame, and the heap allocations a warm build makes.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

using namespace Engine;
using namespace Engine::UI;

// The RectTransform is used unchecked, so CreateUIObject has to supply one with every object it
// makes.
RectTransform* Child(Transform* parent, const std::string& name, Vector2 size) {
    auto* rect = CreateUIObject(name, parent)->GetComponent<RectTransform>();
    rect->sizeDelta(size);
    return rect;
}

// Builds the whole scene anew. The benchmark library may call a benchmark function several times
// while it settles on an iteration count, so the reset comes first: rows of an earlier call would
// otherwise add to this one's.
void BuildListScreen(int rows) {
    Runtime::Reset();
    Screen::SetResolution(1080, 1920);
    SceneObject* root = CreateUIObject("Canvas");
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // 1080 / 720 and 1920 / 1280 are both 1.5, so the scale is the same whichever axis the scaler
    // goes by.
    scaler->referenceResolution({720.0f, 1280.0f});
    root->AddComponent<Canvas>();
    RectTransform* view = Child(root->transform(), "View", {680.0f, 1000.0f});
    view->sceneObject()->AddComponent<Image>()->color(Color::gray());
    view->sceneObject()->AddComponent<RectMask2D>();
    auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
    // 110 per row is the grid's cell height of 100 plus its spacing of 10, so the three numbers
    // must change together. 20 rows give 2200, of which the view shows 1000.
    RectTransform* content = Child(view->transform(), "Content", {680.0f, 110.0f * static_cast<float>(rows)});
    // Anchors and pivot share the top centre, so the content hangs from the view's top edge and
    // its extra height goes downwards.
    content->anchorMin({0.5f, 1.0f});
    content->anchorMax({0.5f, 1.0f});
    content->pivot({0.5f, 1.0f});
    auto* grid = content->sceneObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize({660.0f, 100.0f});
    grid->spacing({0.0f, 10.0f});
    grid->constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->constraintCount(1);
    scroll->content(content);
    scroll->horizontal(false);
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = Child(content->transform(), "Row", {660.0f, 100.0f});
        row->sceneObject()->AddComponent<Image>();
        RectTransform* label = Child(row->transform(), "Label", {400.0f, 80.0f});
        auto* text = label->sceneObject()->AddComponent<Text>();
        text->fontSize(28);
        std::string caption = "Mail ";
        caption += std::to_string(i);
        caption += ": a reward is waiting for you";
        text->text(std::move(caption));
        RectTransform* button = Child(row->transform(), "Receive", {160.0f, 80.0f});
        button->anchoredPosition({220.0f, 0.0f});
        button->sceneObject()->AddComponent<Image>();
        button->sceneObject()->AddComponent<Button>();
    }
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    // One engine frame runs over the new scene, so its first-frame work stays out of the timed
    // loops.
    Runtime::Step();
}

// Times the build with one DrawList kept across iterations, so storage it has grown can serve
// again.
void BM_UiDrawListBuild(benchmark::State& state) {
    BuildListScreen(static_cast<int>(state.range(0)));
    DrawList list;
    Canvas::BuildDrawList(list); // warm: lists and label layouts at their size
    long long allocations = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so it is read right around the build; what the
        // benchmark library allocates between iterations stays out. Relaxed order is enough, as a
        // thread sees its own increments.
        const long long before = g_allocations.load(std::memory_order_relaxed);
        Canvas::BuildDrawList(list);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["items"] = static_cast<double>(list.size());
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Runtime::Reset();
}
// The contents are 2200, 11000 and 44000 units tall in the same 1000-unit view, so the growth in
// time shows what rows outside the view cost.
BENCHMARK(BM_UiDrawListBuild)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    BuildListScreen(static_cast<int>(state.range(0)));
    RaycastResult hit;
    for (auto _ : state) {
        // In canvas units, at scale 1.5, the point is (360, 933.3), halfway across the screen.
        benchmark::DoNotOptimize(EventSystem::Raycast({540.0f, 1400.0f}, hit));
    }
    Runtime::Reset();
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
