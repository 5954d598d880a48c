/*
 * Hands handler lists from any thread to the draining one under a lock, with an atomic count kept
 * beside the deque so that an idle Drain can skip the lock.
 */
#include "framework/ads/AdCallbackQueue.h"

#include <utility>

namespace Tolvan {

void AdCallbackQueue::Push(AdEvent::Snapshot handlers) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lists.push_back(std::move(handlers));
    m_count.store(m_lists.size(), std::memory_order_release);
}

void AdCallbackQueue::Drain() {
    while (m_count.load(std::memory_order_acquire) != 0) {
        AdEvent::Snapshot next;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_lists.empty())
                return;
            // Taken out before the call, so the lock is free while handlers run and they may Push
            // themselves.
            next = std::move(m_lists.front());
            m_lists.pop_front();
            m_count.store(m_lists.size(), std::memory_order_release);
        }
        AdEvent::Call(next);
    }
}

void AdCallbackQueue::Clear() {
    std::deque<AdEvent::Snapshot> gone;
    std::lock_guard<std::mutex> guard(m_lock);
    gone.swap(m_lists);
    m_count.store(0, std::memory_order_release);
}

} // namespace Tolvan
