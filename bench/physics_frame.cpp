// One frame of trigger physics at 1,000 to 100,000 moving circle triggers, sparse (no contacts)
// and dense (about one touching neighbour each, contacts beginning and ending every frame):
//   BM_Frame   the whole engine frame: one mover behaviour and one CircleCollider2D per object
//   BM_World   the physics world alone, shapes moved directly
//   BM_Box2D   the same motion on Box2D 2.4 sensors (dynamic bodies, zero gravity), the peer
// Counters: ns_per_object (per object per frame), allocs_per_frame (operator new calls per
// steady-state frame, counted by the shared allocation counter), begins_per_frame.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

constexpr float kRadius = 0.2f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmupFrames = 30;

constexpr float kTwoPi = 6.2831853f;

// Each object swings along a line through its home point. The phase advances by one step each
// frame and wraps at a full turn, so the sine stays in its fast range however long a run lasts
// (with the time itself as argument, frames got dearer the more of them a run measured).
struct Motion {
    float homeX, homeY, dirX, dirY, amplitude, speed, phase;
    Engine::Vector2 Where() const {
        const float s = amplitude * std::sin(phase);
        return {homeX + dirX * s, homeY + dirY * s};
    }
    Engine::Vector2 Advance() {
        phase += speed * kStep;
        if (phase >= kTwoPi)
            phase -= kTwoPi;
        return Where();
    }
};

// Sparse: a lattice of spacing 1 with a swing of 0.2, so neighbours never come within 0.6 of
// each other (2 x radius is 0.4). Dense: random homes at two objects per square unit and a swing
// of 0.3, about one touching neighbour per object at any time, contacts coming and going.
std::vector<Motion> MakeMotions(int count, bool contacts) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Motion> motions(static_cast<size_t>(count));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float area = std::sqrt(static_cast<float>(count) / 2.0f);
    for (int i = 0; i < count; ++i) {
        Motion& m = motions[static_cast<size_t>(i)];
        const float angle = unit(rng) * kTwoPi;
        m.dirX = std::cos(angle);
        m.dirY = std::sin(angle);
        m.speed = 1.0f + unit(rng) * 3.0f;
        m.phase = unit(rng) * kTwoPi;
        if (contacts) {
            m.homeX = unit(rng) * area;
            m.homeY = unit(rng) * area;
            m.amplitude = 0.3f;
        } else {
            m.homeX = static_cast<float>(i % side);
            m.homeY = static_cast<float>(i / side);
            m.amplitude = 0.2f;
        }
    }
    return motions;
}

void Report(benchmark::State& state, int count, uint64_t allocations, uint64_t begins) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["begins_per_frame"] = static_cast<double>(begins) / frames;
}

// ---- the whole frame, with the engine's objects ----

uint64_t g_enters = 0;

class Mover : public Engine::Behaviour {
public:
    explicit Mover(const Motion& motion) : m_motion(motion) {}

protected:
    void Update() override {
        transform()->position(Engine::Vector3(m_motion.Advance()));
    }
    void OnTriggerEnter2D(Engine::Collider2D*) override { ++g_enters; }

private:
    Motion m_motion;
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool contacts = state.range(1) != 0;
    Engine::Runtime::Reset();
    for (const Motion& motion : MakeMotions(count, contacts)) {
        Engine::SceneObject* object = Engine::SceneObject::Create("mover");
        object->transform()->position(Engine::Vector3(motion.Where()));
        object->AddComponent<Mover>(motion);
        object->AddComponent<Engine::CircleCollider2D>()->radius(kRadius);
    }
    for (int i = 0; i < kWarmupFrames; ++i)
        Engine::Runtime::Step();
    g_enters = 0;
    const uint64_t allocationsBefore = g_allocations.load();
    for (auto _ : state)
        Engine::Runtime::Step();
    const uint64_t allocations = g_allocations.load() - allocationsBefore;
    // Each contact reaches both objects.
    Report(state, count, allocations, g_enters / 2);
    Engine::Runtime::Reset();
}

// ---- the physics world alone ----

void BM_World(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool contacts = state.range(1) != 0;
    std::vector<Motion> motions = MakeMotions(count, contacts);
    Engine::PhysicsWorld world;
    std::vector<Engine::ShapeId> ids;
    for (const Motion& motion : motions) {
        ids.push_back(world.CreateShape(Engine::ShapeDef::MakeCircle(kRadius, motion.Where())));
    }
    auto frame = [&] {
        for (size_t i = 0; i < ids.size(); ++i)
            world.SetPosition(ids[i], motions[i].Advance());
        world.Step();
    };
    for (int i = 0; i < kWarmupFrames; ++i)
        frame();
    uint64_t begins = 0;
    const uint64_t allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        frame();
        begins += world.beginContacts().size();
    }
    Report(state, count, g_allocations.load() - allocationsBefore, begins);
}

// ---- Box2D 2.4 sensors ----

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    uint64_t begins = 0;
};

void BM_Box2D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool contacts = state.range(1) != 0;
    std::vector<Motion> motions = MakeMotions(count, contacts);
    b2World world(b2Vec2(0.0f, 0.0f));
    CountingListener listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    b2CircleShape circle;
    circle.m_radius = kRadius;
    for (const Motion& motion : motions) {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody; // sensor contacts need a dynamic body on one side
        bodyDef.allowSleep = false;    // a body moved by SetTransform alone would fall asleep and stop reporting
        const Engine::Vector2 at = motion.Where();
        bodyDef.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&bodyDef);
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &circle;
        fixtureDef.isSensor = true;
        body->CreateFixture(&fixtureDef);
        bodies.push_back(body);
    }
    auto frame = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Engine::Vector2 at = motions[i].Advance();
            bodies[i]->SetTransform(b2Vec2(at.x, at.y), 0.0f);
        }
        world.Step(kStep, 8, 3);
    };
    for (int i = 0; i < kWarmupFrames; ++i)
        frame();
    listener.begins = 0;
    const uint64_t allocationsBefore = g_allocations.load();
    for (auto _ : state)
        frame();
    Report(state, count, g_allocations.load() - allocationsBefore, listener.begins);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int contacts : {0, 1})
        for (const int count : {1000, 10000, 100000})
            b->Args({count, contacts});
    b->ArgNames({"objects", "contacts"})->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Frame)->Apply(Sizes);
BENCHMARK(BM_World)->Apply(Sizes);
BENCHMARK(BM_Box2D)->Apply(Sizes);

BENCHMARK_MAIN();
