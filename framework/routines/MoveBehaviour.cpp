/*
 * Turns each motion request into a routine of TransformExtension and passes it to Restart with the
 * runner field for that kind. Since the three kinds have separate runners, a move, a scale and a
 * rotation can run side by side. Stopping and starting go through RoutineBehaviourExtension, which
 * finds or creates the runner on this object.
 */
#include "framework/routines/MoveBehaviour.h"

#include "framework/routines/RoutineBehaviourExtension.h"
#include "framework/routines/TransformExtension.h"

#include <utility>

namespace Tolvan {

bool MoveBehaviour::isMoving() const {
    // Asking does not create a runner: an empty field simply answers false.
    return RoutineBehaviourExtension::IsRunning(m_coMove);
}

void MoveBehaviour::MoveFor(Engine::Vector3 posDest, float fDuration, const EventEx::On<>& onFinished) {
    // The routine is built here but reads its start position at its first step, which comes after
    // Restart has stopped the earlier move.
    Restart(m_coMove, TransformExtension::CoMoveFor(transform(), posDest, fDuration), onFinished);
}

void MoveBehaviour::MoveFor(Engine::Ref<Engine::Transform> tranDest, float fDuration,
                            const EventEx::On<>& onFinished) {
    MoveFor(tranDest, Engine::Vector3::zero(), fDuration, onFinished);
}

void MoveBehaviour::MoveFor(Engine::Ref<Engine::Transform> tranDest, Engine::Vector3 offset, float fDuration,
                            const EventEx::On<>& onFinished) {
    Restart(m_coMove, TransformExtension::CoMoveFor(transform(), tranDest, fDuration, offset), onFinished);
}

void MoveBehaviour::ScaleFor(float fScale, float fDuration, const EventEx::On<>& onFinished) {
    Restart(m_coScale, TransformExtension::CoScaleFor(transform(), fScale, fDuration), onFinished);
}

void MoveBehaviour::RotateFor(Engine::Vector3 vRotate, float fDuration, const EventEx::On<>& onFinished) {
    Restart(m_coRotate, TransformExtension::CoRotateFor(transform(), vRotate, fDuration), onFinished);
}

void MoveBehaviour::RotateFor(Engine::Quaternion argRotate, float fDuration,
                              const EventEx::On<>& onFinished) {
    Restart(m_coRotate, TransformExtension::CoRotateFor(transform(), argRotate, fDuration), onFinished);
}

void MoveBehaviour::StopMove() {
    // With false the object stays where the last step put it, and the handler passed to MoveFor is
    // not called.
    RoutineBehaviourExtension::SafeStopCo(this, m_coMove, false);
}
void MoveBehaviour::StopScale() {
    RoutineBehaviourExtension::SafeStopCo(this, m_coScale, false);
}
void MoveBehaviour::StopRotate() {
    RoutineBehaviourExtension::SafeStopCo(this, m_coRotate, false);
}

void MoveBehaviour::Restart(Engine::Ref<RoutineBehaviour>& runner, Engine::Routine routine,
                            const EventEx::On<>& onFinished) {
    // The stop has to come first, because StartCo refuses a routine while the runner is busy.
    RoutineBehaviourExtension::SafeStopCo(this, runner, true);
    RoutineBehaviourExtension::SafeStartCo(this, runner, std::move(routine), onFinished);
}

} // namespace Tolvan
