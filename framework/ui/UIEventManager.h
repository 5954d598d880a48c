#pragma once
// Publishes the screen's orientation and size as value events, so that every screen-dependent
// component follows a turned or resized screen, and turns the back key into one call of the
// back-key chain. Sits on the UI's root canvas. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/device/Screen.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace Tolvan {

class UIEventManager : public CachedBehaviour {
public:
    // The screen orientation; portrait upside down is published as portrait and landscape right
    // as landscape left, except for the first value published at creation.
    static EventEx::Value<Engine::ScreenOrientation>& onScreenOrientation();
    // The screen size in pixels (width, height).
    static EventEx::Value<Engine::Vector2>& onScreenResolution();
    // Raised when the back key was released and no focus object handled it.
    static EventEx::Type<>& onInputEscape();

    static Engine::ScreenOrientation orientation() { return onScreenOrientation().value(); }
    static Engine::Vector2 resolution() { return onScreenResolution().value(); }
    // The camera of the canvas this manager sits on (its world camera), or nullptr without a
    // canvas or a camera. Transient.
    static Engine::Camera* uiCamera() { return s_uiCamera().Get(); }

    // Whether the game runs full screen; applied before the first frame.
    bool m_bFullScreen = true;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

private:
    static Engine::Ref<Engine::Camera>& s_uiCamera();
    static void PublishScreen();
};

} // namespace Tolvan
