#pragma once
// The ad manager's queue of handler lists waiting to run on the main thread: SDK threads push
// the lists of the events they raise, as the lists stood then, and the manager's frame step
// drains them oldest first. A handler added after its list was queued is not called for it; one
// removed after is. Push may run on any thread; Drain belongs to the main thread.

#include "framework/ads/AdEvent.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>

namespace Tolvan {

class AdCallbackQueue {
public:
    // Queues a list, also an empty one (it is dropped when its turn comes). Any thread.
    void Push(AdEvent::Snapshot handlers);
    // Runs the queued lists one by one, oldest first, until the queue is empty, lists queued
    // meanwhile included. A handler's exception passes to the caller; the lists after it stay
    // queued for the next drain. With nothing queued it takes no lock.
    void Drain();
    // Lists waiting. Any thread.
    std::size_t size() const { return m_count.load(std::memory_order_acquire); }
    // Drops every waiting list unheard.
    void Clear();

private:
    mutable std::mutex m_lock;
    std::deque<AdEvent::Snapshot> m_lists;
    std::atomic<std::size_t> m_count{0};
};

} // namespace Tolvan
