#include "engine/ui/EventTrigger.h"

#include <utility>

namespace Engine::UI {

ListenerId EventTrigger::Add(EventTriggerType type, std::function<void(BaseEventData&)> action) {
    Entry entry;
    entry.eventID = type;
    const ListenerId id = entry.callback.AddListener(std::move(action));
    m_triggers.push_back(std::move(entry));
    return id;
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
