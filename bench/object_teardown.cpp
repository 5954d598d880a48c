// Tearing down many objects in one end-of-frame batch: N root objects (each with one behaviour
// that has a destroy step) destroyed in the same frame, and the same N objects as children of one
// root destroyed with it. Reports nanoseconds per object; a batch should cost the same per
// object at 1,000 as at 100,000.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

int g_destroyed = 0;

class Counted : public Engine::Behaviour {
protected:
    void OnDestroy() override { ++g_destroyed; }
};

void Report(benchmark::State& state, int count) {
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Creates `count` objects (under `parent`, or as roots) and runs one frame so they are awake.
std::vector<Engine::SceneObject*> MakeObjects(int count, Engine::Transform* parent) {
    std::vector<Engine::SceneObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("object", parent);
        object->AddComponent<Counted>();
        objects.push_back(object);
    }
    Engine::Runtime::Step();
    return objects;
}

void BM_DestroyRoots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Engine::SceneObject*> objects = MakeObjects(count, nullptr);
        g_destroyed = 0;
        state.ResumeTiming();
        for (Engine::SceneObject* object : objects)
            Engine::Destroy(object);
        Engine::Runtime::Step(); // the end of the frame tears the batch down
    }
    if (g_destroyed != count)
        state.SkipWithError("not every object was torn down");
    Report(state, count);
    Engine::Runtime::Reset();
}

void BM_DestroyParent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::SceneObject* parent = Engine::SceneObject::Create("parent");
        MakeObjects(count, parent->transform());
        g_destroyed = 0;
        state.ResumeTiming();
        Engine::Destroy(parent);
        Engine::Runtime::Step();
    }
    if (g_destroyed != count)
        state.SkipWithError("not every object was torn down");
    Report(state, count);
    Engine::Runtime::Reset();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("objects")->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_DestroyRoots)->Apply(Sizes);
BENCHMARK(BM_DestroyParent)->Apply(Sizes);

BENCHMARK_MAIN();
