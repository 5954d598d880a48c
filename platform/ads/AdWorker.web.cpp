// The page has one thread: the posted tasks wait for one timer of the browser's event loop, armed
// for the earliest of them, and run on the main thread in the order they fall due (equal times in
// the order posted), as the worker runs them natively.
#include "platform/ads/AdWorker.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <utility>

namespace Platform::Ads {

AdWorker::AdWorker() = default;

AdWorker::~AdWorker() {
    if (m_timer != 0)
        emscripten_clear_timeout(m_timer);
    m_timer = 0;
    // The tasks not run are dropped with the vector.
}

void AdWorker::Post(double delaySeconds, std::function<void()> task) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    m_tasks.push_back(Task{Clock::now() + delay, m_nextOrder++, std::move(task)});
    if (!m_running)
        ArmTimer();
}

void AdWorker::WaitIdle() {
    // Nothing runs beside the caller: what is due now runs now.
    if (!m_running)
        RunDue();
}

void AdWorker::OnTimer(void* worker) {
    auto* self = static_cast<AdWorker*>(worker);
    self->m_timer = 0; // it has fired: nothing to clear
    self->RunDue();
}

void AdWorker::RunDue() {
    m_running = true;
    for (;;) {
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_tasks.end() || next->due > Clock::now())
            break;
        std::function<void()> run = std::move(next->run);
        m_tasks.erase(next);
        try {
            run();
        } catch (...) {
            // A listener that fails loses that one answer; the others still run.
        }
    }
    m_running = false;
    ArmTimer();
}

void AdWorker::ArmTimer() {
    if (m_timer != 0)
        emscripten_clear_timeout(m_timer);
    m_timer = 0;
    if (m_tasks.empty())
        return;
    const auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                                       [](const Task& a, const Task& b) { return a.due < b.due; });
    const double wait = std::chrono::duration<double, std::milli>(next->due - Clock::now()).count();
    m_timer = emscripten_set_timeout(&AdWorker::OnTimer, std::max(0.0, wait), this);
}

} // namespace Platform::Ads
