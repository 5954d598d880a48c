/*
 * Compares the screen size with the cached one in every LateUpdate and refits the camera's
 * viewport only on a difference. Awake takes the camera before the first check, because the size
 * is cached even when Refresh finds no camera.
 */
#include "framework/ui/UIWorldSpaceCameraScaler.h"

#include "engine/device/Screen.h"

namespace Tolvan {

void UIWorldSpaceCameraScaler::Awake() {
    uiCamera = GetComponent<Engine::Camera>();
    RefreshIfResized();
}

void UIWorldSpaceCameraScaler::LateUpdate() { RefreshIfResized(); }

void UIWorldSpaceCameraScaler::RefreshIfResized() {
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    if (width == cachedWidth && height == cachedHeight)
        return;
    cachedWidth = width;
    cachedHeight = height;
    Refresh();
}

void UIWorldSpaceCameraScaler::Refresh() {
    Engine::Camera* camera = uiCamera.Get();
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    if (camera == nullptr || width <= 0.0f || height <= 0.0f || defaultWidth <= 0.0f || defaultHeight <= 0.0f)
        return;
    // With a 1280x720 design, a 1024x768 screen gives a = 0.75: height 0.75, starting at 0.125. A
    // screen with a = 1.25 gets width 0.8, starting at 0.1.
    const float a = (width / height) / (defaultWidth / defaultHeight);
    if (a < 1.0f)
        camera->rect({0.0f, (1.0f - a) * 0.5f, 1.0f, a});
    else
        camera->rect({(1.0f - 1.0f / a) * 0.5f, 0.0f, 1.0f / a, 1.0f});
}

} // namespace Tolvan
