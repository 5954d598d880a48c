#pragma once
// The game's virtual pad: the stick's input becomes the hero's analogue direction, with an
// optional dead zone and, optionally, the deflection as the hero's speed factor. Main thread only.

#include "framework/ui/VirtualPad.h"

namespace Zibber {

class UIControllerVirtualPad : public Tolvan::VirtualPad {
public:
    // Dead-zone radius in input units (0..1); 0 disables it. Scene setting.
    float m_fMinDistance = 0.0f;
    // When set, the deflection (unclamped, so it can pass 1 outside the base) also sets the
    // hero's speed factor. Scene setting.
    bool m_bUseSpeed = false;

    // Steers the hero with `v` (zeroed inside the dead zone), then places the knob for it.
    void SetInput(Engine::Vector2 v) override;
};

} // namespace Zibber
