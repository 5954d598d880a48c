/*
 * Both overloads register a callback on an event trigger and hand back the id that the trigger
 * gives it; they differ only in whether the callback receives the event data.
 */
#include "framework/ui/EventTriggerExtensions.h"

#include <utility>

namespace Tolvan {

Engine::UI::ListenerId EventTriggerExtensions::AddTrigger(Engine::UI::EventTrigger* source,
                                                          Engine::UI::EventTriggerType argType,
                                                          std::function<void()> argAction) {
    // An empty std::function throws when called, so it is refused here rather than when the event
    // fires.
    if (source == nullptr || !argAction)
        return 0;
    return source->Add(argType, [action = std::move(argAction)](Engine::UI::BaseEventData&) { action(); });
}

Engine::UI::ListenerId EventTriggerExtensions::AddTrigger(Engine::UI::EventTrigger* source,
                                                          Engine::UI::EventTriggerType argType,
                                                          std::function<void(Engine::UI::BaseEventData&)> argAction) {
    if (source == nullptr || !argAction)
        return 0;
    return source->Add(argType, std::move(argAction));
}

} // namespace Tolvan
