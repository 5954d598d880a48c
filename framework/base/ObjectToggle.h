#pragma once
// A pair of scene objects of which one is shown at a time (an on and an off look).

#include "engine/core/SceneObject.h"

namespace Tolvan {

struct ObjectToggle {
    Engine::Ref<Engine::SceneObject> m_objOn;  // shown when on; not owned, may be none
    Engine::Ref<Engine::SceneObject> m_objOff; // shown when off; not owned, may be none

    // Activates m_objOn and deactivates m_objOff when argIsOn, the reverse otherwise; an object
    // that is none or already destroyed is skipped.
    void SetToggle(bool argIsOn) const {
        if (Engine::SceneObject* on = m_objOn.Get())
            on->SetActive(argIsOn);
        if (Engine::SceneObject* off = m_objOff.Get())
            off->SetActive(!argIsOn);
    }
};

} // namespace Tolvan
