#pragma once
// A scene component that runs one routine at a time and calls a finish handler when it ends.
// Owners keep it in a field and let RoutineBehaviourExtension create it on first use; components
// that run a routine of their own may derive from it. Main thread only.

#include "engine/core/SceneObject.h"
#include "framework/events/EventEx.h"
#include "framework/routines/RunState.h"

namespace Tolvan {

class RoutineBehaviour : public Engine::Behaviour {
public:
    // True from the first step of the routine until it ends, is stopped, or the runner is disabled.
    bool isRunning() const { return m_run.m_isRunning; }

    // Runs `routine` wrapped so that `onFinished` is called when it ends; its first step runs at
    // once. Answers the handle, or none when the routine ended in that first step (onFinished has
    // run then), when the runner is not active and enabled, or when a routine is already running
    // (logged with the names of both; the running one goes on and `onFinished` is never called).
    Engine::RoutineHandle StartCo(Engine::Routine routine, const EventEx::On<>& onFinished = {});
    // Stops the running routine at once; with bFinished, then calls its finish handler once and
    // forgets it. Nothing when no routine is running.
    void StopCo(bool bFinished);

    // A routine that ends once game time has reached its first step's time plus `seconds`
    // (checked at that first step too, so 0 or less ends at once). Frozen while the time scale is 0.
    static Engine::Routine CoWaitForSeconds(float seconds);
    // The same on unscaled time, which runs on while the game is paused.
    static Engine::Routine CoWaitForUnscaledSeconds(float seconds);

protected:
    // Switching the runner off stops its routine without the finish handler, which stays kept
    // until the next start replaces it. Derived classes call this.
    void OnDisable() override;

private:
    detail::RunState m_run;       // the running routine (m_routine, m_isRunning)
    EventEx::Type<> m_onFinished; // its finish handler, kept for a stop with finish
};

} // namespace Tolvan
