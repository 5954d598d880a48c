#pragma once
// A plain object that runs one routine at a time on a component the caller names at each start
// and stop, with a finish handler. Its state is shared with the routine it runs, so the routine
// may outlive the object that started it. Main thread only.

#include "engine/core/SceneObject.h"
#include "framework/events/EventEx.h"
#include "framework/routines/RunState.h"

#include <memory>

namespace Tolvan {

class ManagedRoutine {
public:
    ManagedRoutine();
    ManagedRoutine(const ManagedRoutine&) = delete;
    ManagedRoutine& operator=(const ManagedRoutine&) = delete;

    // True from the first step of the routine until it ends or is stopped.
    bool isRunning() const;

    // Runs `routine` on `behaviour`, wrapped so that `onFinished` is called when it ends; its
    // first step runs at once. Answers none for an absent behaviour, when the routine ended in
    // its first step (onFinished has run then), when the behaviour is not active and enabled, or
    // when a routine is already running (logged with the behaviour and both routines' names).
    Engine::RoutineHandle StartRoutine(Engine::Behaviour* behaviour, Engine::Routine routine,
                                       const EventEx::On<>& onFinished = {});
    // Stops the running routine on `behaviour` and calls the kept finish handler once, then
    // forgets it. Nothing for an absent behaviour or when no routine is running.
    void StopRoutine(Engine::Behaviour* behaviour);

    // A routine that ends once game time has reached its first step's time plus `seconds`.
    static Engine::Routine CoWaitForSeconds(float seconds);

private:
    // The running routine (m_routine, m_isRunning) and its kept finish handler.
    struct State : detail::RunState {
        EventEx::On<> m_onFinished;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Tolvan
