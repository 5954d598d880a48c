/*
 * Copies the camera's rotation through a transform looked up once in Start, so changing m_camera
 * later has no effect.
 */
#include "framework/routines/BillboardRoot.h"

namespace Tolvan {

void BillboardRoot::Start() {
    if (Engine::Camera* camera = m_camera.Get())
        m_tfCamera = camera->transform();
}

void BillboardRoot::Update() {
    if (const Engine::Transform* cameraTransform = m_tfCamera.Get())
        transform()->rotation(cameraTransform->rotation());
}

} // namespace Tolvan
