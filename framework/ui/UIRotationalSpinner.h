#pragma once
// A prize wheel that turns to a chosen slot: at least m_iMinSpinRound full turns, slowing
// uniformly to m_fSpinSpeed and stopping exactly on the slot after m_fSpinDuration seconds. T is
// the slot component. Main thread only.

#include "framework/routines/RoutineBehaviour.h"
#include "framework/ui/SpinMotion.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <vector>

namespace Tolvan {

template <class T> class UIRotationalSpinner : public RoutineBehaviour {
public:
    // Scene settings.
    std::vector<Engine::Ref<T>> m_lstItems;
    Engine::Ref<Engine::Transform> m_transSpinner;
    int m_iMinSpinRound = 20;
    float m_fSpinDuration = 3.0f;
    float m_fSpinSpeed = 1.0f;
    bool m_bUnscaledTime = false;

    // Degrees turned by the current (or last) spin.
    float angle() const { return m_fAngle; }

    // Degrees after fTime seconds of a spin starting at fSpeed and slowing by fAccel.
    static float GetSpinDistance(float fTime, float fAccel, float fSpeed) {
        return SpinMotion::Distance(fTime, fAccel, fSpeed);
    }

    // Stops a running spin and turns to slot iFinalIndex; onFinished runs once at the end (at once
    // with fewer than two slots).
    void Spin(int iFinalIndex, const EventEx::On<>& onFinished) {
        StopCo(false);
        const int count = static_cast<int>(m_lstItems.size());
        if (count < 2) {
            onFinished.Invoke();
            return;
        }
        const int spinCount = iFinalIndex + m_iMinSpinRound * count;
        const float distance = 360.0f / static_cast<float>(count) * static_cast<float>(spinCount);
        StartCo(CoSpin(SpinMotion{distance, m_fSpinDuration, m_fSpinSpeed}), onFinished);
    }

private:
    float Now() const { return m_bUnscaledTime ? Engine::Time::unscaledTime() : Engine::Time::time(); }

    void Turn(float degrees) {
        m_fAngle = degrees;
        if (Engine::Transform* wheel = m_transSpinner.Get())
            wheel->localEulerAngles({0.0f, 0.0f, degrees});
    }

    Engine::Routine CoSpin(SpinMotion motion) {
        const float start = Now();
        while (motion.duration > 0.0f && Now() - start < motion.duration) {
            Turn(motion.DistanceAt(Now() - start));
            co_yield nullptr;
        }
        Turn(motion.distance);
    }

    float m_fAngle = 0.0f;
};

} // namespace Tolvan
