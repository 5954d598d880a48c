#pragma once
// Internal to framework/routines: what RoutineBehaviour and ManagedRoutine share. Both run one
// routine at a time, wrapped in a managing routine that keeps a RunState up to date.

#include "engine/core/SceneObject.h"
#include "framework/events/EventEx.h"

#include <utility>

namespace Tolvan::detail {

// The running routine of a runner.
struct RunState {
    Engine::RoutineHandle m_routine;    // none when idle
    bool m_isRunning = false;           // from the first step until the end or a stop
    const char* m_routineName = "none"; // of the running routine, for the busy refusal's line

    // Back to idle.
    void Clear() {
        m_routine = {};
        m_isRunning = false;
        m_routineName = "none";
    }
};

// The managing routine: steps `routine` once per own step with the state marked running from
// the first step; when it ends, clears the state and then calls `onFinished`. A failing routine
// clears the state too (so the runner is free again) and its failure passes on. `state` is a
// RunState* or a std::shared_ptr<RunState>.
template <class StatePtr>
Engine::Routine CoManaged(StatePtr state, Engine::Routine routine, EventEx::On<> onFinished) {
    state->m_isRunning = true;
    for (;;) {
        bool more = false;
        try {
            more = routine.Step();
        } catch (...) {
            state->Clear();
            throw;
        }
        if (!more)
            break;
        co_yield nullptr;
    }
    state->Clear();
    onFinished.Invoke();
}

// Starts `routine` on `behaviour` through CoManaged unless the state is busy, which is refused
// with an error line from `operation` naming the behaviour and both routines. Answers the handle
// when the routine still runs after its first step, and records it in the state.
template <class StatePtr>
Engine::RoutineHandle StartManaged(const char* operation, StatePtr state, Engine::Behaviour& behaviour,
                                   Engine::Routine routine, const EventEx::On<>& onFinished);

// The refusal's line.
void LogBusy(const char* operation, const Engine::Behaviour& behaviour, const RunState& state,
             const Engine::Routine& refused);

template <class StatePtr>
Engine::RoutineHandle StartManaged(const char* operation, StatePtr state, Engine::Behaviour& behaviour,
                                   Engine::Routine routine, const EventEx::On<>& onFinished) {
    if (state->m_isRunning) {
        LogBusy(operation, behaviour, *state, routine);
        return {};
    }
    const char* routineName = routine.name();
    const Engine::RoutineHandle handle =
        behaviour.StartRoutine(CoManaged(state, std::move(routine), onFinished));
    // A routine that ended in its first step has called its handler already: nothing to keep.
    if (handle) {
        state->m_routine = handle;
        state->m_routineName = routineName;
    }
    return handle;
}

// A routine that reads `clock` (seconds) at its first step, sets its end time to that reading
// plus `seconds`, and ends at the first step (that one included) whose reading is not earlier
// than the end time.
Engine::Routine CoWaitUntil(double (*clock)(), float seconds);

} // namespace Tolvan::detail
