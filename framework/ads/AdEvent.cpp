/*
 * Guards a handler list with a lock but calls handlers from a copy, so a running handler may add
 * or delete handlers without deadlock.
 */
#include "framework/ads/AdEvent.h"

#include <algorithm>

namespace Tolvan {

bool AdEvent::Add(const EventEx::On<>& handlers) {
    std::lock_guard<std::mutex> guard(m_lock);
    bool added = false;
    for (const Handler& handler : handlers) {
        // Checked against the growing list, so a repeat within `handlers` is refused too.
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
            continue;
        m_handlers.push_back(handler);
        added = true;
    }
    return added;
}

void AdEvent::Delete(const EventEx::On<>& handlers) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Handler& handler : handlers) {
        const auto found = std::find(m_handlers.rbegin(), m_handlers.rend(), handler);
        // Converts the reverse iterator to a forward one: for A, B, C with `found` at B,
        // next(found).base() points at B.
        if (found != m_handlers.rend())
            m_handlers.erase(std::next(found).base());
    }
}

void AdEvent::DeleteAll() {
    // Declared before the guard, so the handlers are destroyed after the lock is released.
    Snapshot gone;
    std::lock_guard<std::mutex> guard(m_lock);
    gone.swap(m_handlers);
}

bool AdEvent::isEmpty() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handlers.empty();
}

AdEvent::Snapshot AdEvent::TakeSnapshot() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_handlers;
}

bool AdEvent::Call() const {
    const Snapshot handlers = TakeSnapshot();
    Call(handlers);
    return !handlers.empty();
}

void AdEvent::Call(const Snapshot& handlers) {
    for (const Handler& handler : handlers)
        if (handler.isAlive())
            handler();
}

} // namespace Tolvan
