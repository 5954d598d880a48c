/*
 * Subscribes to the orientation event in Start and unsubscribes in OnDestroy; each orientation
 * reported in between toggles the root.
 */
#include "game/screens/UIScreenRotateActivator.h"

#include "framework/ui/UIEventManager.h"

namespace Zibber {

void UIScreenRotateActivator::Awake() {
    CachedBehaviour::Awake();
    // Filled before Start, whose immediate orientation call already needs a root.
    if (!m_objRoot)
        m_objRoot = sceneObject();
}

void UIScreenRotateActivator::Start() {
    CachedBehaviour::Start();
    Tolvan::UIEventManager::onScreenOrientation().AddObserver(
        Tolvan::EventEx::Bind<&UIScreenRotateActivator::OnScreenOrientation>(this), true);
}

// Unsubscribing waits for destruction, because a hidden root may be this component's own object.
void UIScreenRotateActivator::OnDestroy() {
    Tolvan::UIEventManager::onScreenOrientation().DelObserver(
        Tolvan::EventEx::Bind<&UIScreenRotateActivator::OnScreenOrientation>(this));
    CachedBehaviour::OnDestroy();
}

void UIScreenRotateActivator::OnScreenOrientation(Engine::ScreenOrientation orientation) {
    if (Engine::SceneObject* root = rootObject())
        root->SetActive(orientation == m_eActiveOrientation);
}

} // namespace Zibber
