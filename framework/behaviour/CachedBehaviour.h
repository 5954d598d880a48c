#pragma once
// The base of the framework's scene components: cheap access to the own scene object and
// transform, and event handlers that are skipped once the component has been torn down.

#include "engine/core/SceneObject.h"

#include <cstdint>

namespace Tolvan {

class CachedBehaviour : public Engine::Behaviour {
public:
    // The component's scene object, cached; re-asked from the engine when the cache is empty or
    // holds a destroyed object. Transient.
    Engine::SceneObject* sceneObject();
    // The component's transform, cached the same way. Transient.
    Engine::Transform* transform();

    // Event-hub liveness hooks: a handler bound to this component is skipped once it is gone.
    std::uint64_t EventTargetHandle() const;
    static bool IsEventTargetAlive(std::uint64_t handle);

protected:
    Engine::Ref<Engine::SceneObject> m_sceneObject;
    Engine::Ref<Engine::Transform> m_transform;
};

} // namespace Tolvan
