/*
 * Finds or creates the RoutineBehaviour behind an owner's field and forwards starts and stops to
 * it. The component overloads reduce their owner to its scene object and call the scene object
 * overloads, where the work is done. Starting and stopping both pass through SafeRoutineBehaviour,
 * while IsRunning reads the field and leaves it unchanged.
 */
#include "framework/routines/RoutineBehaviourExtension.h"

#include <utility>

namespace Tolvan {

namespace {
// Turns an absent component into an absent scene object, so the null check in SafeRoutineBehaviour
// serves both kinds of owner.
Engine::SceneObject* ObjectOf(Engine::Component* owner) {
    return owner != nullptr ? owner->sceneObject() : nullptr;
}
} // namespace

bool RoutineBehaviourExtension::IsRunning(const Engine::Ref<RoutineBehaviour>& runner) {
    const RoutineBehaviour* live = runner.Get();
    return live != nullptr && live->isRunning();
}

RoutineBehaviour* RoutineBehaviourExtension::SafeRoutineBehaviour(Engine::Component* owner,
                                                                  Engine::Ref<RoutineBehaviour>& runner) {
    return SafeRoutineBehaviour(ObjectOf(owner), runner);
}

RoutineBehaviour* RoutineBehaviourExtension::SafeRoutineBehaviour(Engine::SceneObject* owner,
                                                                  Engine::Ref<RoutineBehaviour>& runner) {
    RoutineBehaviour* live = runner.Get();
    // A live runner is returned before the owner is looked at, so it can still be started or
    // stopped with an absent owner.
    if (live != nullptr)
        return live;
    if (owner == nullptr)
        return nullptr;
    live = owner->AddComponent<RoutineBehaviour>();
    // Stored so that the next call finds this runner; otherwise every start or stop would add
    // another component to the object.
    runner = live;
    return live;
}

Engine::RoutineHandle RoutineBehaviourExtension::SafeStartCo(Engine::Component* owner,
                                                             Engine::Ref<RoutineBehaviour>& runner,
                                                             Engine::Routine routine,
                                                             const EventEx::On<>& onFinished) {
    return SafeStartCo(ObjectOf(owner), runner, std::move(routine), onFinished);
}

Engine::RoutineHandle RoutineBehaviourExtension::SafeStartCo(Engine::SceneObject* owner,
                                                             Engine::Ref<RoutineBehaviour>& runner,
                                                             Engine::Routine routine,
                                                             const EventEx::On<>& onFinished) {
    RoutineBehaviour* live = SafeRoutineBehaviour(owner, runner);
    // Without a runner the routine is dropped before its first step and onFinished is not called.
    return live != nullptr ? live->StartCo(std::move(routine), onFinished) : Engine::RoutineHandle{};
}

void RoutineBehaviourExtension::SafeStopCo(Engine::Component* owner, Engine::Ref<RoutineBehaviour>& runner,
                                           bool bFinished) {
    SafeStopCo(ObjectOf(owner), runner, bFinished);
}

void RoutineBehaviourExtension::SafeStopCo(Engine::SceneObject* owner, Engine::Ref<RoutineBehaviour>& runner,
                                           bool bFinished) {
    if (RoutineBehaviour* live = SafeRoutineBehaviour(owner, runner))
        live->StopCo(bFinished);
}

} // namespace Tolvan
