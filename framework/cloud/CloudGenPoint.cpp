/*
 * Keeps a pool of points that refills with time. UsePoint stamps the start of a refill period when
 * the pool drops below its limit, and Update turns the time since that start into points and
 * publishes the seconds left. The refill is worked out from the stored start, not counted frame by
 * frame.
 */
#include "framework/cloud/CloudGenPoint.h"

#include "framework/time/DateTimeExtensions.h"
#include "framework/time/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace Tolvan {

CloudGenPoint::CloudGenPoint(const std::string& argKey, int argMaxValue, float argCoolTime, bool argValidateTime)
    : m_iPoint(argKey, CloudPersistence::LATEST, 0, 0),
      m_datePointGenStart(argKey + POSTFIX_DATE_KEY, CloudPersistence::HIGHEST, DateTime::MinValue(),
                          DateTime::MinValue()),
      m_iMaxPoint(argMaxValue), m_fCooltime(argCoolTime), m_bValidateTime(argValidateTime) {}

bool CloudGenPoint::UsePoint(int argPoint) {
    const int before = point();
    if (argPoint <= 0 || before < argPoint)
        return false;
    m_iPoint.SetValue(before - argPoint);
    // Only crossing the limit stamps the start: with a limit of 5, going from 5 to 3 does, while 4
    // to 3 leaves the running period alone.
    if (before >= m_iMaxPoint && point() < m_iMaxPoint)
        m_datePointGenStart.SetValue(TimeManager::Now());
    return true;
}

bool CloudGenPoint::AddPoint(int argPoint) {
    if (argPoint <= 0)
        return false;
    // Saturates rather than wrapping to a negative pool.
    const long long sum = static_cast<long long>(point()) + argPoint;
    m_iPoint.SetValue(static_cast<int>(std::min<long long>(sum, 2147483647LL)));
    return true;
}

void CloudGenPoint::Update() {
    const int current = point();
    if (current >= m_iMaxPoint) {
        m_fPointGenRemainTime = 0.0f;
        m_iPointGenRemainTime.Value(0);
        return;
    }
    const DateTime now = TimeManager::Now();
    double elapsed = (now.Ticks() - m_datePointGenStart.value().Ticks()) / static_cast<double>(DateTime::TicksPerSecond);
    if (!(m_bValidateTime && TimeManager::isExpiredServerTime()) && m_fCooltime > 0.0f) {
        const double gained = std::floor(elapsed / m_fCooltime);
        if (gained > 0.0) {
            // A period that started long ago (or never) gives at most what fills the pool.
            const double room = static_cast<double>(m_iMaxPoint) - current;
            // With 3 of 5 points, a cool time of 60 and 600 seconds elapsed, gained is 10 but room
            // is 2, so 2 are added. Capping before the cast keeps a huge count within int.
            m_iPoint.SetValue(current + static_cast<int>(std::min(gained, room)));
            m_datePointGenStart.SetValue(now);
            elapsed -= static_cast<double>(m_fCooltime) * gained;
        }
    }
    const double cool = std::max(0.0, static_cast<double>(m_fCooltime));
    // A start later than now gives a full cool time at most; a refill held back past its time
    // gives 0.
    const double remain = std::clamp(cool - elapsed, 0.0, cool);
    m_fPointGenRemainTime = static_cast<float>(remain);
    m_iPointGenRemainTime.Value(static_cast<int>(std::ceil(m_fPointGenRemainTime)));
}

} // namespace Tolvan
