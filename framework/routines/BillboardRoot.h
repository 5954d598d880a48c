#pragma once
// A component that gives its object the camera's world rotation every frame, so that everything
// below it faces the camera the way the camera is turned. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "framework/behaviour/CachedBehaviour.h"

namespace Tolvan {

class BillboardRoot : public CachedBehaviour {
public:
    // The camera to follow; read before the first frame.
    Engine::Ref<Engine::Camera> m_camera;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> m_tfCamera; // the camera's transform, kept at Start
};

} // namespace Tolvan
