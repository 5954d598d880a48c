#pragma once
// A point pool that refills one point per cool time up to a limit, kept as two cloud values: the
// points under the given key (policy LATEST) and the start of the running refill period under the
// key followed by "_DATE" (policy HIGHEST). Its clock is the time manager's server-corrected
// universal time. The owner calls Update() every frame; points left to refill while the game was
// closed arrive on the first Update. Main thread only.

#include "framework/cloud/CloudObservableValue.h"
#include "framework/events/ObservableType.h"

#include <string>

namespace Tolvan {

class CloudGenPoint {
public:
    static constexpr const char* POSTFIX_DATE_KEY = "_DATE";

    // `argValidateTime`: refill only while the time manager's server time is not expired.
    CloudGenPoint(const std::string& argKey, int argMaxValue, float argCoolTime, bool argValidateTime);

    // Takes `argPoint` points; false (and nothing changes) for 0 or less, or more than there are.
    // Going below the limit from at or above it starts a refill period now.
    bool UsePoint(int argPoint);
    // Adds `argPoint` points, also above the limit; false for 0 or less.
    bool AddPoint(int argPoint);
    // Refills the points due since the period started, then the time to the next point.
    void Update();

    int point() const { return m_iPoint.value(); }
    ObservableType::ObEncInt& pointObserver() { return m_iPoint.observer(); }
    // Seconds to the next point (0 when full; the largest float before the first Update).
    float remainTime() const { return m_fPointGenRemainTime; }
    ObservableType::ObInt& remainSeconds() { return m_iPointGenRemainTime; }
    // The two cloud values, for their owner and tests.
    CloudObEncInt& points() { return m_iPoint; }
    CloudValueDateTime& periodStart() { return m_datePointGenStart; }

private:
    CloudObEncInt m_iPoint;
    CloudValueDateTime m_datePointGenStart;
    int m_iMaxPoint;
    float m_fCooltime;
    bool m_bValidateTime;
    float m_fPointGenRemainTime = 3.4028235e38f;
    ObservableType::ObInt m_iPointGenRemainTime{0};
};

} // namespace Tolvan
