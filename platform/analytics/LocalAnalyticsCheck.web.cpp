// The page has one thread: the dependency check answers from a timer of the browser's event loop
// after the same delay, on the main thread. A check asked while one waits is answered with it.
#include "platform/analytics/LocalAnalytics.h"

#include <emscripten/eventloop.h>

#include <utility>

namespace Platform {

LocalAnalytics::~LocalAnalytics() {
    StopCheck();
}

void LocalAnalytics::StopCheck() {
    // Torn down before the answer: nobody is left to tell.
    if (m_checkTimer != 0)
        emscripten_clear_timeout(m_checkTimer);
    m_checkTimer = 0;
    m_checkWaiting.clear();
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (m_desc.testMode) {
        if (done)
            done(m_desc.checkResult);
        return;
    }
    m_checkWaiting.push_back(std::move(done));
    if (m_checkTimer == 0)
        m_checkTimer = emscripten_set_timeout(&LocalAnalytics::OnCheckTimer,
                                              static_cast<double>(m_desc.checkDelay.count()), this);
}

void LocalAnalytics::OnCheckTimer(void* analytics) {
    auto* self = static_cast<LocalAnalytics*>(analytics);
    self->m_checkTimer = 0;
    // Taken out first: an answer may ask for another check.
    std::vector<std::function<void(DependencyStatus)>> waiting = std::move(self->m_checkWaiting);
    self->m_checkWaiting.clear();
    const DependencyStatus result = self->m_desc.checkResult;
    for (auto& done : waiting)
        if (done)
            done(result);
}

} // namespace Platform
