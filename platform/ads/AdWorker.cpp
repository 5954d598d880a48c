/*
 * Keeps delayed tasks in one list under m_lock and runs them one at a time on a thread that lives
 * as long as the object. Post adds a task and wakes the thread, Run sleeps until the earliest is
 * due, and WaitIdle sleeps on m_idle until Run has nothing due.
 */
#include "platform/ads/AdWorker.h"

#include <algorithm>
#include <utility>

namespace Platform::Ads {

AdWorker::AdWorker() : m_thread([this] { Run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AdWorker::Post(double delaySeconds, std::function<void()> task) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_tasks.push_back(Task{Clock::now() + delay, m_nextOrder++, std::move(task)});
    }
    m_wake.notify_all();
}

bool AdWorker::HasDueTask(Clock::time_point now) const {
    for (const Task& task : m_tasks)
        if (task.due <= now)
            return true;
    return false;
}

void AdWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_lock);
    // A running task has already left the list, so m_running has to be checked as well as the due
    // times.
    m_idle.wait(lock, [this] { return m_stop || (!m_running && !HasDueTask(Clock::now())); });
}

void AdWorker::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        if (m_tasks.empty()) {
            m_idle.notify_all();
            // Waiting releases m_lock; Post or the destructor ends the wait, and the loop then
            // looks at everything afresh.
            m_wake.wait(lock);
            continue;
        }
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > Clock::now()) {
            const Clock::time_point due = next->due; // the list may grow while the worker waits
            m_idle.notify_all();
            m_wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = std::move(next->run);
        m_tasks.erase(next);
        m_running = true;
        // Tasks run unlocked so that they can call Post themselves.
        lock.unlock();
        try {
            run();
        } catch (...) {
            // A listener that fails loses that one answer; the SDK's thread goes on.
        }
        run = nullptr; // whatever the task held goes before the worker counts as idle
        lock.lock();
        m_running = false;
    }
    // Frees callers of WaitIdle at shutdown, when due tasks may remain.
    m_idle.notify_all();
}

} // namespace Platform::Ads
