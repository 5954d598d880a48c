#pragma once
// The play camera's placement per screen orientation: a portrait and a landscape setting, applied
// whenever the screen-event source publishes an orientation, so the hero's whole range (wider on
// a landscape screen) stays in view. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace Zibber {

// Where the camera stands and how much it sees. A plain value.
struct CameraSetting {
    Engine::Vector3 m_posCamera{0.0f, 0.0f, -10.0f}; // world position of the camera
    float m_fSize = 5.0f;                            // orthographic half-height of the view, world units

    // Moves the camera's transform to m_posCamera and sets its orthographic size; nothing
    // without a camera.
    void ApplySetting(Engine::Camera* camera) const;
};

class PlayCamera : public Tolvan::CachedBehaviour {
public:
    // The camera to place; by default the camera on the same object. Scene setting.
    Engine::Ref<Engine::Camera> m_camera;
    // Applied for portrait and for landscape left (the screen-event source folds the other two
    // orientations into these). Scene settings.
    CameraSetting m_camSetPortrait;
    CameraSetting m_camSetLandscape;

    // Applies the setting of `orientation`; any other value than portrait or landscape left
    // changes nothing.
    void OnScreenOrientation(Engine::ScreenOrientation orientation);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace Zibber
