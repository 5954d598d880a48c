#pragma once
// Tilt steering: while tilt is the chosen controller, every frame turns the accelerometer's x and
// y (as the device reports them, whatever the screen orientation) into the hero's analogue
// direction. The hero scales it to unit length, so any tilt beyond the dead zone moves at full
// speed; the speed factor is left alone. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

namespace Zibber {

class UIControllerGyro : public Tolvan::CachedBehaviour {
public:
    // Dead zone on each accelerometer axis, in units of standard gravity. Scene setting.
    float m_fSkipRange = 0.1f;

    // One axis through the dead zone: 0 when |value| <= m_fSkipRange, else the value unchanged.
    float GetInputRange(float value) const;

protected:
    void Update() override;
};

} // namespace Zibber
