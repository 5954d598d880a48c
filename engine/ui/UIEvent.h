#pragma once
// The UI toolkit's callback list: an ordered list of std::function listeners that a widget
// invokes (a button's click, a toggle's value). Listeners are removed by the id AddListener
// answered, since std::function has no equality. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

// Identifies one added listener; 0 means none.
using ListenerId = std::uint64_t;

// A callback list for listeners taking Args.
template <class... Args> class UIEvent {
public:
    // One listener.
    using Listener = std::function<void(Args...)>;

    // Appends a listener (an empty function is refused and answers 0). Answers its id.
    ListenerId AddListener(Listener listener) {
        if (!listener)
            return 0;
        const ListenerId id = ++m_nextId;
        m_listeners.push_back(Entry{id, std::move(listener)});
        return id;
    }
    // Removes one listener; unknown ids are ignored. Safe during Invoke.
    void RemoveListener(ListenerId id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->id == id) {
                m_listeners.erase(it);
                return;
            }
        }
    }
    // Removes every listener. Safe during Invoke.
    void RemoveAllListeners() { m_listeners.clear(); }
    // Listeners held now.
    std::size_t listenerCount() const { return m_listeners.size(); }

    // Calls every listener in the order added. The list is copied first, so listeners may add or
    // remove listeners (changes apply to the next Invoke). A listener's exception passes to the
    // caller and the remaining listeners are not called.
    void Invoke(Args... args) const {
        if (m_listeners.empty())
            return;
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& entry : snapshot)
            entry.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 0;
};

} // namespace Engine::UI
