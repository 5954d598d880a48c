#pragma once
// Letterboxes or pillarboxes a world-space UI camera to the design's aspect ratio: on a screen
// narrower than the design the camera's viewport leaves bands above and below, on a wider one
// bands left and right. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Tolvan {

class UIWorldSpaceCameraScaler : public CachedBehaviour {
public:
    // The design size (scene settings).
    float defaultWidth = 1280.0f;
    float defaultHeight = 720.0f;
    // The camera on the same object (taken at creation).
    Engine::Ref<Engine::Camera> uiCamera;
    // The screen size the viewport was last fitted to.
    float cachedWidth = 0.0f;
    float cachedHeight = 0.0f;

    // Fits the camera's viewport to the current screen.
    void Refresh();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void RefreshIfResized();
};

} // namespace Tolvan
