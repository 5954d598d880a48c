/*
 * Keeps a list of entries, each pairing an event kind with a callback, and runs those matching an
 * incoming event in list order.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <utility>

namespace Engine::UI {

ListenerId EventTrigger::Add(EventTriggerType type, std::function<void(BaseEventData&)> action) {
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(action));
    // Incrementing first makes the first id 1, so 0 stays free to mark entries added by hand.
    entry.id = ++m_nextEntryId;
    m_triggers.push_back(std::move(entry));
    return m_triggers.back().id;
}

void EventTrigger::Remove(ListenerId id) {
    // Entries added by hand all share id 0, so a match on it would erase every one of them.
    if (id == 0)
        return;
    m_triggers.erase(std::remove_if(m_triggers.begin(), m_triggers.end(), [id](const Entry& e) { return e.id == id; }),
                     m_triggers.end());
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& eventData) {
    // Listeners may change the entry list: call the entries of this moment.
    std::vector<UIEvent<BaseEventData&>> due;
    for (const Entry& entry : m_triggers)
        if (entry.eventID == type)
            due.push_back(entry.callback);
    for (const UIEvent<BaseEventData&>& callback : due)
        callback.Invoke(eventData);
}

} // namespace Engine::UI
