#pragma once
// Shows its root object in one screen orientation and hides it in the others, so a pair of
// panels, one per orientation, switch as the screen turns. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"

namespace Zibber {

class UIScreenRotateActivator : public Tolvan::CachedBehaviour {
public:
    // The orientation in which the root shows (scene setting).
    Engine::ScreenOrientation m_eActiveOrientation = Engine::ScreenOrientation::LANDSCAPE_LEFT;
    // The object shown and hidden; this component's own object when not set.
    Engine::Ref<Engine::SceneObject> m_objRoot;

    // The root (transient), or nullptr.
    Engine::SceneObject* rootObject() const { return m_objRoot.Get(); }

    // Shows the root in the active orientation and hides it otherwise.
    void OnScreenOrientation(Engine::ScreenOrientation orientation);

protected:
    void Awake() override;
    // Follows the screen-event source's orientation with an immediate call.
    void Start() override;
    void OnDestroy() override;
};

} // namespace Zibber
