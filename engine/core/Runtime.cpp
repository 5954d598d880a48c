/*
 * Drives the engine frame by frame: Step runs the phases in a fixed order, and Run repeats it
 * until the backend asks to quit or a frame limit is reached. The backend, hooks and built-in
 * clock sit in one static RuntimeState, while objects and routines belong to World and time to
 * TimeState. TimeState reads its clock through a function made by ClockOf, so whatever replaces
 * the backend must restart time as well, as SetBackend and Reset do.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Scene.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

constexpr double kBuiltInStep = 1.0 / 60.0;

struct Hook {
    HookId id = 0;
    FramePhase phase = FramePhase::Input;
    std::function<void()> call;
    // Removal sets this flag first; the entry is erased once no RunHooks loop is walking the list.
    bool removed = false;
};

struct RuntimeState {
    std::unique_ptr<Backend> backend;
    double builtInClock = 0.0; // seconds, for running without a backend
    std::vector<Hook> hooks;
    HookId nextHook = 1;
    int hookIteration = 0;

    static RuntimeState& Get() {
        static RuntimeState state;
        return state;
    }
};

std::function<double()> ClockOf(RuntimeState& state) {
    if (state.backend) {
        // The closure keeps a bare pointer to the backend, so once that backend is destroyed the
        // closure must be replaced before the clock is read again.
        Backend* backend = state.backend.get();
        return [backend] { return backend->Now(); };
    }
    return [&state] { return state.builtInClock; };
}

void RunHooks(FramePhase phase) {
    RuntimeState& state = RuntimeState::Get();
    ++state.hookIteration;
    // The count is taken up front, so a hook added by a running hook first runs at the next pass
    // of its phase. Indexing survives a reallocation of the vector, which iterators would not.
    const size_t count = state.hooks.size();
    for (size_t i = 0; i < count; ++i) {
        if (state.hooks[i].removed || state.hooks[i].phase != phase)
            continue;
        // Copy: the hook may add hooks and grow the list under us.
        const auto call = state.hooks[i].call;
        try {
            call();
        } catch (...) {
            World::Get().Report("hook", std::current_exception());
        }
    }
    if (--state.hookIteration == 0)
        state.hooks.erase(std::remove_if(state.hooks.begin(), state.hooks.end(), [](const Hook& h) { return h.removed; }),
                          state.hooks.end());
}

} // namespace

Backend* Runtime::SetBackend(std::unique_ptr<Backend> backend) {
    RuntimeState& state = RuntimeState::Get();
    state.backend = std::move(backend);
    detail::TimeState::Get().Restart(ClockOf(state));
    return state.backend.get();
}

Backend* Runtime::backend() { return RuntimeState::Get().backend.get(); }

HookId Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    RuntimeState& state = RuntimeState::Get();
    // Ids start at 1 and Reset does not rewind the counter, so an old id cannot match a hook added
    // later.
    const HookId id = state.nextHook++;
    state.hooks.push_back(Hook{id, phase, std::move(hook), false});
    return id;
}

bool Runtime::HasHook(HookId id) {
    const auto& hooks = RuntimeState::Get().hooks;
    return id != 0 && std::any_of(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id && !h.removed; });
}

void Runtime::RemoveHook(HookId id) {
    for (Hook& hook : RuntimeState::Get().hooks)
        if (hook.id == id)
            hook.removed = true;
    RuntimeState& state = RuntimeState::Get();
    if (state.hookIteration == 0)
        state.hooks.erase(std::remove_if(state.hooks.begin(), state.hooks.end(), [](const Hook& h) { return h.removed; }),
                          state.hooks.end());
}

void Runtime::Step() {
    RuntimeState& state = RuntimeState::Get();
    World& world = World::Get();
    if (world.inFrame())
        return; // a frame cannot run inside a frame
    detail::TimeState& time = detail::TimeState::Get();
    if (!time.clock)
        time.Restart(ClockOf(state));
    world.BeginFrame();

    if (state.backend)
        state.backend->PollEvents();
    else
        state.builtInClock += kBuiltInStep;
    // Time is sampled after the clock has moved: without a backend, the built-in clock stands at
    // 3/60 = 0.05 s in the third frame of a fresh run.
    time.BeginFrame();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    world.UpdatePhase();
    RunHooks(FramePhase::Update);
    world.RoutinePhase(false);
    world.LateUpdatePhase();
    RunHooks(FramePhase::Render);
    if (state.backend)
        state.backend->Render();
    world.RoutinePhase(true);
    if (state.backend)
        state.backend->Present();
    RunHooks(FramePhase::Present);

    // ProcessPendingLoad does nothing while a frame is open, so the frame is closed first. The
    // flush comes before it, so objects destroyed this frame are gone when a scene builder runs.
    world.EndFrame();
    world.FlushDestroyQueue();
    SceneManager::ProcessPendingLoad();
}

int Runtime::Run(int maxFrames) {
    if (World::Get().inFrame())
        return 0; // Step would refuse every frame; do not spin
    int frames = 0;
    while (maxFrames <= 0 || frames < maxFrames) {
        Backend* backend = RuntimeState::Get().backend.get();
        if (backend != nullptr && backend->ShouldQuit())
            break;
        Step();
        ++frames;
    }
    return frames;
}

bool Runtime::inFrame() { return World::Get().inFrame(); }

void Runtime::SendApplicationPause(bool paused) { World::Get().Broadcast(World::Message::Pause, paused); }
void Runtime::SendApplicationFocus(bool focused) { World::Get().Broadcast(World::Message::Focus, focused); }
void Runtime::SendApplicationQuit() { World::Get().Broadcast(World::Message::Quit, false); }
void Runtime::SendRectTransformDimensionsChange() { World::Get().Broadcast(World::Message::Layout, false); }

void Runtime::SetFailureHandler(std::function<void(const char*, std::exception_ptr)> handler) {
    World::Get().m_reporter = std::move(handler);
}

void Runtime::Reset() {
    World& world = World::Get();
    if (world.inFrame())
        return;
    // Objects go first, while hooks and the backend still exist for their destroy steps to use.
    // ResetState reads the active scene from World, so it follows Clear.
    world.Clear();
    SceneManager::ResetState();
    RuntimeState& state = RuntimeState::Get();
    state.hooks.clear();
    state.backend.reset();
    state.builtInClock = 0.0;
    detail::TimeState& time = detail::TimeState::Get();
    time.targetFrameRate = -1;
    time.vSyncCount = 1;
    time.Restart(ClockOf(state));
}

} // namespace Engine
