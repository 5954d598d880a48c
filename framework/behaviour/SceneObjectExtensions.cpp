#include "framework/behaviour/SceneObjectExtensions.h"

namespace Tolvan {

void BehaviourExtensions::SafeDestroyChildren(const Engine::Component* component) {
    if (component == nullptr)
        return;
    Engine::Transform* transform = component->transform();
    if (transform == nullptr)
        return;
    // Destruction is deferred to the end of the frame, so child 0 stays child 0 until the
    // children are detached below; walk by index instead of re-reading child 0.
    for (int i = 0; i < transform->childCount(); ++i)
        if (Engine::Transform* child = transform->GetChild(i))
            Engine::Destroy(child->sceneObject());
    transform->DetachChildren();
}

} // namespace Tolvan
