#pragma once
// A component that moves, scales and rotates its own object with the motion routines of
// TransformExtension, one runner per kind of motion, created on the object on first use. A new
// motion first stops the running one of its kind with finish (the earlier finish handler runs),
// then starts from wherever the object stands. Main thread only.

#include "engine/math/Math.h"
#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/routines/RoutineBehaviour.h"

namespace Tolvan {

class MoveBehaviour : public CachedBehaviour {
public:
    // Whether a move is running.
    bool isMoving() const;

    // To a world position, to a transform's position (followed while it moves), or to a
    // transform's position plus an offset, in fDuration seconds of game time.
    void MoveFor(Engine::Vector3 posDest, float fDuration, const EventEx::On<>& onFinished = {});
    void MoveFor(Engine::Ref<Engine::Transform> tranDest, float fDuration,
                 const EventEx::On<>& onFinished = {});
    void MoveFor(Engine::Ref<Engine::Transform> tranDest, Engine::Vector3 offset, float fDuration,
                 const EventEx::On<>& onFinished = {});
    // To a uniform local scale.
    void ScaleFor(float fScale, float fDuration, const EventEx::On<>& onFinished = {});
    // To local Euler angles (degrees), or to a local rotation.
    void RotateFor(Engine::Vector3 vRotate, float fDuration, const EventEx::On<>& onFinished = {});
    void RotateFor(Engine::Quaternion argRotate, float fDuration, const EventEx::On<>& onFinished = {});

    // Stop the motion of one kind without its finish handler.
    void StopMove();
    void StopScale();
    void StopRotate();

private:
    // Stops the runner with finish, then starts `routine` on it.
    void Restart(Engine::Ref<RoutineBehaviour>& runner, Engine::Routine routine,
                 const EventEx::On<>& onFinished);

    Engine::Ref<RoutineBehaviour> m_coMove;
    Engine::Ref<RoutineBehaviour> m_coScale;
    Engine::Ref<RoutineBehaviour> m_coRotate;
};

} // namespace Tolvan
