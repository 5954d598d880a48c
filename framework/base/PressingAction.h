#pragma once
// The repeat schedule of a held button: the longer it is held (the more repeats so far), the
// shorter the wait before the next repeat.

#include <vector>

namespace Tolvan {

// One step of a schedule: from m_iCount repeats on, wait m_fInterval seconds.
struct IntervalUnit {
    int m_iCount = 0;
    float m_fInterval = 0.0f; // seconds

    constexpr int count() const { return m_iCount; }
    constexpr float interval() const { return m_fInterval; }

    // 1: 0.5 s, 3: 0.2 s, 5: 0.1 s, 10: 0.05 s. Static storage.
    static const std::vector<IntervalUnit>& Defaults() {
        static const std::vector<IntervalUnit> defaults{{1, 0.5f}, {3, 0.2f}, {5, 0.1f}, {10, 0.05f}};
        return defaults;
    }
};

struct PressingAction {
    std::vector<IntervalUnit> m_interval; // ascending by count; empty stands for absent

    // The schedule of IntervalUnit::Defaults(). Static storage.
    static const PressingAction& Default() {
        static const PressingAction schedule{IntervalUnit::Defaults()};
        return schedule;
    }

    // Seconds to wait after argCount repeats: the interval of the last unit whose count argCount
    // has reached; argDefault below the first count or for an empty schedule.
    float GetInterval(int argCount, float argDefault) const {
        float fInterval = argDefault;
        for (const IntervalUnit& unit : m_interval) {
            if (argCount < unit.count())
                break;
            fInterval = unit.interval();
        }
        return fInterval;
    }
};

} // namespace Tolvan
