#pragma once
// Calls listeners for chosen pointer and selection events of its object: a list of entries, each
// an event kind and its listeners. Taking drag events, it keeps drags on its object (they do not
// reach a scroll view above). Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace Engine::UI {

// The event kinds an entry can name; the numbers are stable.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Select = 9,
    Deselect = 10,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    // One event kind and what it calls, with the event's data (a PointerEventData for pointer
    // kinds).
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<BaseEventData&> callback;
        ListenerId id = 0; // given by Add (unique on this trigger); 0 for entries added by hand
    };

    // Made by AddComponent; no entries.
    EventTrigger() = default;

    // The entries, called in order for their kind; add and remove freely.
    std::vector<Entry>& triggers() { return m_triggers; }
    // Adds an entry for `type` calling `action`; answers the entry's id on this trigger.
    ListenerId Add(EventTriggerType type, std::function<void(BaseEventData&)> action);
    // Removes the entry Add answered `id` for; unknown ids are ignored. Safe while an event fires
    // (the firing calls the entries of its start).
    void Remove(ListenerId id);

    // Each event calls the entries of its kind.
    void OnPointerEnter(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerEnter, eventData);
    }
    void OnPointerExit(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerExit, eventData);
    }
    void OnPointerDown(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override { Fire(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerClick, eventData);
    }
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        Fire(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override { Fire(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Fire(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Fire(EventTriggerType::EndDrag, eventData); }
    void OnSelect(BaseEventData& eventData) override { Fire(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData& eventData) override { Fire(EventTriggerType::Deselect, eventData); }

private:
    void Fire(EventTriggerType type, BaseEventData& eventData);

    std::vector<Entry> m_triggers;
    ListenerId m_nextEntryId = 0;
};

} // namespace Engine::UI
