#pragma once
// The local ad SDK's own thread: runs posted tasks in the order they fall due (equal times in
// the order posted). Destroying it drops the tasks not yet due and joins the thread. The page has
// no threads: there the tasks run on the main thread from a timer of the browser's event loop
// (AdWorker.web.cpp).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Ads {

class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs `task` on the worker `delaySeconds` from now (0 or less: as soon as it can). Any thread.
    void Post(double delaySeconds, std::function<void()> task);
    // Waits until no task is running and none is due now (tasks due later are left waiting).
    // Not from the worker itself.
    void WaitIdle();

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void Run();
    bool HasDueTask(Clock::time_point now) const; // under m_lock
    // The page's form, which has no thread: runs the tasks due now, and arms one timer of the
    // browser's event loop for the earliest of the rest.
    void RunDue();
    void ArmTimer();
    static void OnTimer(void* worker);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Task> m_tasks; // unordered; the earliest is picked
    std::uint64_t m_nextOrder = 0;
    bool m_running = false; // a task is running now
    bool m_stop = false;
    long m_timer = 0;       // the page's armed timer (its id); unused natively
    std::thread m_thread;   // last: starts once the rest is built
};

} // namespace Platform::Ads
