#pragma once
// A component that keeps its object facing a camera: after every frame's updates it turns the
// object to look along the camera's view (or against it), with one of the camera's axes as up.
// Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "framework/behaviour/CachedBehaviour.h"

namespace Tolvan {

class Billboard : public CachedBehaviour {
public:
    // The camera's axis that becomes the object's up direction.
    enum class Axis { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

    // The camera to face; unset at creation, it becomes the main camera.
    Engine::Ref<Engine::Camera> referenceCamera;
    // Look toward the camera's forward direction instead of its backward one.
    bool reverseFace = false;
    Axis axis = Axis::up;
    // Keep the object's Euler x angle at the one it had at creation.
    bool fixRotationX = false;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float m_fRotationX = 0.0f; // degrees
};

} // namespace Tolvan
