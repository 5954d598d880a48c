/*
 * Turns the object after the frame's updates, so camera movement made in Update is already
 * included. Awake settles the camera and the x angle that LateUpdate then relies on.
 */
#include "framework/routines/Billboard.h"

namespace Tolvan {

using Engine::Vector3;

namespace {
// The unit vector that `axis` names.
Vector3 Direction(Billboard::Axis axis) {
    switch (axis) {
    case Billboard::Axis::up:
        return Vector3::up();
    case Billboard::Axis::down:
        return Vector3::down();
    case Billboard::Axis::left:
        return Vector3::left();
    case Billboard::Axis::right:
        return Vector3::right();
    case Billboard::Axis::forward:
        return Vector3::forward();
    case Billboard::Axis::back:
        return Vector3::back();
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return Vector3::up();
}
} // namespace

void Billboard::Awake() {
    if (!referenceCamera)
        referenceCamera = Engine::Camera::main();
    // Taken before LateUpdate first turns the object, which would overwrite the original angle.
    m_fRotationX = transform()->eulerAngles().x;
}

void Billboard::LateUpdate() {
    const Engine::Camera* camera = referenceCamera.Get();
    if (camera == nullptr)
        return;
    const Engine::Quaternion cameraRotation = camera->transform()->rotation();
    // With an unrotated camera this is Vector3::back(), or Vector3::forward() when reverseFace is
    // set.
    const Vector3 look = cameraRotation * (reverseFace ? Vector3::forward() : Vector3::back());
    Engine::Transform* own = transform();
    // Looking at (own position + look) is looking along `look`.
    own->rotation(Engine::Quaternion::LookRotation(look, cameraRotation * Direction(axis)));
    // Must follow the turn, which sets all three angles; y and z are read back and kept.
    if (fixRotationX) {
        const Vector3 angles = own->eulerAngles();
        own->eulerAngles({m_fRotationX, angles.y, angles.z});
    }
}

} // namespace Tolvan
