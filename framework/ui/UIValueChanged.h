#pragma once
// A short-lived pop-up showing a gain as a plus sign and a number; it removes its own object
// once its life is over (also when it showed nothing). Game time. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace Tolvan {

class UIValueChanged : public CachedBehaviour {
public:
    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objDiff;
    Engine::Ref<Engine::UI::Text> m_txtDiff;
    Engine::Color m_colIncrease{0.0f, 1.0f, 0.0f, 1.0f};
    float m_fLifeDuration = 2.0f;

    // Starts the pop-up's life; a gain above 0 shows as "+N" (restarting its object).
    void SetDiffValue(int iDiff);
    float deadTime() const { return m_fDeadTime; }

protected:
    void Update() override;

private:
    float m_fDeadTime = 0.0f;
    bool m_bLiving = false;
};

} // namespace Tolvan
