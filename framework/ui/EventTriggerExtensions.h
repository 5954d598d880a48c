#pragma once
// Binds actions to an event trigger's pointer and selection events from code. Main thread only.

#include "engine/ui/EventTrigger.h"

#include <functional>

namespace Tolvan {

class EventTriggerExtensions {
public:
    // Adds an entry of `argType` that calls `argAction`; nothing for a missing trigger or action.
    // Answers the entry's id (0 when nothing was added).
    static Engine::UI::ListenerId AddTrigger(Engine::UI::EventTrigger* source, Engine::UI::EventTriggerType argType,
                                             std::function<void()> argAction);
    // The same with the event's data.
    static Engine::UI::ListenerId AddTrigger(Engine::UI::EventTrigger* source, Engine::UI::EventTriggerType argType,
                                             std::function<void(Engine::UI::BaseEventData&)> argAction);
};

} // namespace Tolvan
