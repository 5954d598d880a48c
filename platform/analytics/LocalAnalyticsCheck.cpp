// The dependency check on a worker thread; the page's form (no threads there) is
// LocalAnalyticsCheck.web.cpp.
#include "platform/analytics/LocalAnalytics.h"

#include <utility>

namespace Platform {

LocalAnalytics::~LocalAnalytics() {
    StopCheck();
}

void LocalAnalytics::StopCheck() {
    {
        std::lock_guard<std::mutex> lock(m_checkLock);
        m_checkStop = true;
    }
    m_checkWake.notify_all();
    if (m_check.joinable())
        m_check.join();
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (m_desc.testMode) {
        if (done)
            done(m_desc.checkResult);
        return;
    }
    if (m_check.joinable()) // the previous check has answered or is about to: its thread ends
        m_check.join();
    m_check = std::thread([this, done = std::move(done)] {
        std::unique_lock<std::mutex> lock(m_checkLock);
        if (m_checkWake.wait_for(lock, m_desc.checkDelay, [this] { return m_checkStop; }))
            return; // torn down before the answer: nobody is left to tell
        lock.unlock();
        if (done)
            done(m_desc.checkResult);
    });
}

} // namespace Platform
