/*
 * Holds the parts of the shared runner code that need no template: the error line for a refused
 * start and the wait on a given clock.
 */
#include "framework/routines/RunState.h"

#include "framework/diagnostics/DebugEmpty.h"

namespace Tolvan::detail {

void LogBusy(const char* operation, const Engine::Behaviour& behaviour, const RunState& state,
             const Engine::Routine& refused) {
    DebugEmpty::LogErrorFormat("{0} - busy on [{1}]: routine [{2}] is running, routine [{3}] is not started",
                               operation, behaviour.name(), state.m_routineName, refused.name());
}

Engine::Routine CoWaitUntil(double (*clock)(), float seconds) {
    const double endTime = clock() + seconds;
    // A first reading of 10 with 2.5 seconds yields until the clock shows 12.5 or more.
    while (endTime > clock())
        co_yield nullptr;
}

} // namespace Tolvan::detail
