#pragma once
// A scene component that calls its actions once every `interval` seconds, the first time on its
// first frame. Time that passes while a call is not due is not made up: after a long frame the
// next call is one interval after the late one. Main thread only.

#include "engine/core/SceneObject.h"
#include "framework/events/EventEx.h"

#include <limits>
#include <vector>

namespace Tolvan {

class IntervalProcessor : public Engine::Behaviour {
public:
    // Seconds between two calls (default 0.5).
    float interval() const { return m_fInterval; }
    void interval(float value) { m_fInterval = value; }
    // True: real time since start-up, which runs on while the game is paused; false (default):
    // game time.
    bool isRealtime() const { return m_bRealtime; }
    void isRealtime(bool value) { m_bRealtime = value; }
    // Seconds on the clock that isRealtime picks.
    float currentTime() const;
    // Asked once per frame: false while the next call is not yet due; otherwise schedules the
    // next call one interval from now and answers true.
    bool isUpdateTime();

    // Adds an action, after those already added; an absent or already added one is ignored.
    void AddProcessor(const EventEx::On<>& action);
    void RemoveProcessor(const EventEx::On<>& action);
    void ClearProcessor();

    // Adds an IntervalProcessor to `argObject` with `argInterval` and the actions in order.
    // nullptr for an absent object. Transient.
    static IntervalProcessor* CreateProcessor(Engine::SceneObject* argObject, float argInterval,
                                              const std::vector<EventEx::On<>>& argActions);

protected:
    // Calls the actions when isUpdateTime answers true.
    void Update() override;

private:
    float m_fInterval = 0.5f;
    bool m_bRealtime = false;
    EventEx::Type<> m_eventProcessors;
    float m_fNextUpdateTime = std::numeric_limits<float>::lowest(); // the first frame is due at once
};

} // namespace Tolvan
