/*
 * Runs the caller's routine through detail::StartManaged on a state block that this object and the
 * managing routine share, so a start, a natural end and a stop all act on the same flags.
 */
#include "framework/routines/ManagedRoutine.h"

#include "engine/core/Time.h"

#include <utility>

namespace Tolvan {

ManagedRoutine::ManagedRoutine() : m_state(std::make_shared<State>()) {}

bool ManagedRoutine::isRunning() const {
    return m_state->m_isRunning;
}

Engine::RoutineHandle ManagedRoutine::StartRoutine(Engine::Behaviour* behaviour, Engine::Routine routine,
                                                   const EventEx::On<>& onFinished) {
    if (behaviour == nullptr)
        return {};
    const Engine::RoutineHandle handle = detail::StartManaged("ManagedRoutine.StartRoutine()", m_state,
                                                              *behaviour, std::move(routine), onFinished);
    // A refused start gives no handle, so the running routine keeps its own handler.
    if (handle)
        m_state->m_onFinished = onFinished;
    return handle;
}

void ManagedRoutine::StopRoutine(Engine::Behaviour* behaviour) {
    if (behaviour == nullptr || !m_state->m_isRunning)
        return;
    behaviour->StopRoutine(m_state->m_routine);
    // Idle before the handler runs, so that a StartRoutine made from inside it is not refused as
    // busy.
    m_state->Clear();
    const EventEx::On<> finished = std::exchange(m_state->m_onFinished, nullptr);
    finished.Invoke();
}

Engine::Routine ManagedRoutine::CoWaitForSeconds(float seconds) {
    return detail::CoWaitUntil(&Engine::Time::timeAsDouble, seconds);
}

} // namespace Tolvan
