#pragma once
// Helpers for a runner that its owner keeps in a field of its own: the field starts empty and is
// filled with a new RoutineBehaviour on the owner's scene object on first use (again after the
// runner has been destroyed). The owner is a component or a scene object. Main thread only.

#include "engine/core/SceneObject.h"
#include "framework/events/EventEx.h"
#include "framework/routines/RoutineBehaviour.h"

namespace Tolvan {

class RoutineBehaviourExtension {
public:
    // False for an absent or destroyed runner, else whether it runs a routine.
    static bool IsRunning(const Engine::Ref<RoutineBehaviour>& runner);

    // The runner in the field; when it is absent or destroyed, a new RoutineBehaviour added to
    // the owner's scene object, stored in the field. nullptr only for an absent owner. Transient.
    static RoutineBehaviour* SafeRoutineBehaviour(Engine::Component* owner,
                                                  Engine::Ref<RoutineBehaviour>& runner);
    static RoutineBehaviour* SafeRoutineBehaviour(Engine::SceneObject* owner,
                                                  Engine::Ref<RoutineBehaviour>& runner);

    // StartCo on SafeRoutineBehaviour(owner, runner); none for an absent owner.
    static Engine::RoutineHandle SafeStartCo(Engine::Component* owner, Engine::Ref<RoutineBehaviour>& runner,
                                             Engine::Routine routine, const EventEx::On<>& onFinished = {});
    static Engine::RoutineHandle SafeStartCo(Engine::SceneObject* owner,
                                             Engine::Ref<RoutineBehaviour>& runner, Engine::Routine routine,
                                             const EventEx::On<>& onFinished = {});

    // StopCo(bFinished) on SafeRoutineBehaviour(owner, runner): a runner is created even for a stop.
    static void SafeStopCo(Engine::Component* owner, Engine::Ref<RoutineBehaviour>& runner, bool bFinished);
    static void SafeStopCo(Engine::SceneObject* owner, Engine::Ref<RoutineBehaviour>& runner, bool bFinished);
};

} // namespace Tolvan
