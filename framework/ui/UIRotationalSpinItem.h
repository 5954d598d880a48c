#pragma once
// A slot of a prize wheel, laid out at its angle around the wheel. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/SceneObject.h"

namespace Tolvan {

class UIRotationalSpinItem : public CachedBehaviour {
public:
    // Slot `newIndex` of a wheel whose slots are `newRotUnit` degrees apart: turned to
    // -newIndex x newRotUnit about the view axis.
    void Initialize(int newIndex, float newRotUnit) {
        m_iIndex = newIndex;
        transform()->localEulerAngles({0.0f, 0.0f, -static_cast<float>(newIndex) * newRotUnit});
    }
    int index() const { return m_iIndex; }

private:
    int m_iIndex = 0;
};

} // namespace Tolvan
