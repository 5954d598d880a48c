/*
 * Places the camera from a stored setting for each orientation it is told of, listening from Start
 * to OnDestroy. Settings are read only at that moment, so a changed one shows after the next
 * OnScreenOrientation call. Other code may make that call directly.
 */
#include "game/screens/PlayCamera.h"

#include "framework/events/EventEx.h"
#include "framework/ui/UIEventManager.h"

namespace Zibber {

void CameraSetting::ApplySetting(Engine::Camera* camera) const {
    if (camera == nullptr)
        return;
    camera->transform()->position(m_posCamera);
    camera->orthographicSize(m_fSize);
}

void PlayCamera::OnScreenOrientation(Engine::ScreenOrientation orientation) {
    if (orientation == Engine::ScreenOrientation::PORTRAIT)
        m_camSetPortrait.ApplySetting(m_camera.Get());
    else if (orientation == Engine::ScreenOrientation::LANDSCAPE_LEFT)
        m_camSetLandscape.ApplySetting(m_camera.Get());
}

void PlayCamera::Awake() {
    CachedBehaviour::Awake();
    if (!m_camera)
        m_camera = GetComponent<Engine::Camera>();
}

void PlayCamera::Start() {
    CachedBehaviour::Start();
    Tolvan::UIEventManager::onScreenOrientation().AddObserver(
        Tolvan::EventEx::Bind<&PlayCamera::OnScreenOrientation>(this), true);
}

void PlayCamera::OnDestroy() {
    // Binds the same method and object as Start, so the removal matches that observer.
    Tolvan::UIEventManager::onScreenOrientation().DelObserver(
        Tolvan::EventEx::Bind<&PlayCamera::OnScreenOrientation>(this));
    CachedBehaviour::OnDestroy();
}

} // namespace Zibber
