#pragma once
// The launch of a throw arc for TransformExtension::CoJumpFor.

namespace Tolvan {

class JumpData {
public:
    // fPower: the initial upward speed, distance units per second; fDuration: seconds in the air.
    constexpr JumpData(float fPower, float fDuration) : m_fPower(fPower), m_fDuration(fDuration) {}

    constexpr float power() const { return m_fPower; }
    constexpr float duration() const { return m_fDuration; }

private:
    float m_fPower;
    float m_fDuration;
};

} // namespace Tolvan
