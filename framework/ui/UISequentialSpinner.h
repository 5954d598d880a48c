#pragma once
// A highlight that runs along a row of slots and stops on a chosen one: at least m_iMinSpinRound
// rounds, slowing uniformly and stopping after m_fSpinDuration seconds, with a clip for each slot
// it passes and one for the prize. T is the slot component, offering SetSelected and SetRewarded
// (as UISequentialSpinItem does). Main thread only.

#include "framework/routines/RoutineBehaviour.h"
#include "framework/sound/SoundObject.h"
#include "framework/ui/SpinMotion.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cmath>
#include <vector>

namespace Tolvan {

template <class T> class UISequentialSpinner : public RoutineBehaviour {
public:
    // Scene settings.
    std::vector<Engine::Ref<T>> m_lstItems;
    int m_iMinSpinRound = 20;
    float m_fSpinDuration = 3.0f;
    float m_fSpinSpeed = 1.0f;
    bool m_bUnscaledTime = false;
    Engine::Ref<SoundObject> m_soundObject;
    Engine::AudioClipRef m_audioSelected;
    Engine::AudioClipRef m_audioRewarded;

    // The slot the highlight is on.
    int currentIndex() const { return m_iCurrent; }

    // Whole slots passed after fTime seconds of a spin starting at fSpeed and slowing by fAccel.
    static int GetSpinDistance(float fTime, float fAccel, float fSpeed) {
        return static_cast<int>(std::floor(SpinMotion::Distance(fTime, fAccel, fSpeed)));
    }

    // Stops a running spin and runs to slot iFinalIndex; onFinished runs once at the end. Without
    // slots nothing runs and onFinished is not called.
    void Spin(int iFinalIndex, const EventEx::On<>& onFinished) {
        StopCo(false);
        if (m_lstItems.empty())
            return;
        const int spinCount = iFinalIndex + m_iMinSpinRound * static_cast<int>(m_lstItems.size());
        StartCo(CoSpin(spinCount, SpinMotion{static_cast<float>(spinCount), m_fSpinDuration, m_fSpinSpeed}),
                onFinished);
    }

private:
    float Now() const { return m_bUnscaledTime ? Engine::Time::unscaledTime() : Engine::Time::time(); }

    void Play(const Engine::AudioClipRef& clip) {
        SoundObject* sound = m_soundObject.Get();
        if (sound != nullptr && clip)
            sound->PlayOnce(clip);
    }
    void Select(int index, bool bSelected) {
        const int count = static_cast<int>(m_lstItems.size());
        if (count > 0)
            if (T* item = m_lstItems[static_cast<std::size_t>(index % count)].Get())
                item->SetSelected(bSelected);
    }

    Engine::Routine CoSpin(int spinCount, SpinMotion motion) {
        const int count = static_cast<int>(m_lstItems.size());
        const float start = Now();
        int passed = 0;
        m_iCurrent = 0;
        while (motion.duration > 0.0f && Now() - start < motion.duration) {
            const int now = std::abs(GetSpinDistance(Now() - start, motion.Deceleration(), motion.StartSpeed()));
            if (now > passed) {
                passed = now;
                Select(m_iCurrent, false);
                m_iCurrent = passed % count;
                Select(m_iCurrent, true);
                Play(m_audioSelected);
            }
            co_yield nullptr;
        }
        Select(m_iCurrent, false);
        m_iCurrent = spinCount % count;
        if (T* prize = m_lstItems[static_cast<std::size_t>(m_iCurrent)].Get())
            prize->SetRewarded(true);
        Play(m_audioRewarded);
    }

    int m_iCurrent = 0;
};

} // namespace Tolvan
