#pragma once
// A slot of a highlight row: a look while the highlight passes it and one when it wins. Main
// thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Tolvan {

class UISequentialSpinItem : public CachedBehaviour {
public:
    // Scene settings; either may be missing.
    Engine::Ref<Engine::SceneObject> m_objSelected;
    Engine::Ref<Engine::SceneObject> m_objRewarded;

    void SetSelected(bool bSelected) const {
        if (Engine::SceneObject* selected = m_objSelected.Get())
            selected->SetActive(bSelected);
    }
    void SetRewarded(bool bRewarded) const {
        if (Engine::SceneObject* rewarded = m_objRewarded.Get())
            rewarded->SetActive(bRewarded);
    }
};

} // namespace Tolvan
