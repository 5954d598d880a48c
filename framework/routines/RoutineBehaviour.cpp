#include "framework/routines/RoutineBehaviour.h"

#include "engine/core/Time.h"

#include <utility>

namespace Tolvan {

Engine::RoutineHandle RoutineBehaviour::StartCo(Engine::Routine routine, const EventEx::On<>& onFinished) {
    const Engine::RoutineHandle handle =
        detail::StartManaged("RoutineBehaviour.StartCo()", &m_run, *this, std::move(routine), onFinished);
    if (handle)
        m_onFinished.Set(onFinished);
    return handle;
}

void RoutineBehaviour::StopCo(bool bFinished) {
    if (!m_run.m_isRunning)
        return;
    StopRoutine(m_run.m_routine);
    m_run.Clear();
    if (!bFinished || m_onFinished.isEmpty())
        return;
    // Taken out before the call, so that a handler which starts the next routine on this runner
    // keeps that routine's handler.
    const EventEx::On<> finished = m_onFinished.Get();
    m_onFinished.DeleteAll();
    finished.Invoke();
}

Engine::Routine RoutineBehaviour::CoWaitForSeconds(float seconds) {
    return detail::CoWaitUntil(&Engine::Time::timeAsDouble, seconds);
}

Engine::Routine RoutineBehaviour::CoWaitForUnscaledSeconds(float seconds) {
    return detail::CoWaitUntil(&Engine::Time::unscaledTimeAsDouble, seconds);
}

void RoutineBehaviour::OnDisable() {
    StopCo(false);
}

} // namespace Tolvan
