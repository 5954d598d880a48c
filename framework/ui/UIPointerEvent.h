#pragma once
// Relays the pointer's down, up, enter and leave on its object to four UI events, for scenes
// that bind a handler to a pointer event without a widget. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Tolvan {

// The four pointer events a relay raises, after whatever the relay itself does.
struct UIPointerEvents {
    Engine::UI::UIEvent<Engine::UI::PointerEventData&> onPointerDown;
    Engine::UI::UIEvent<Engine::UI::PointerEventData&> onPointerUp;
    Engine::UI::UIEvent<Engine::UI::PointerEventData&> onPointerEnter;
    Engine::UI::UIEvent<Engine::UI::PointerEventData&> onPointerExit;
};

class UIPointerEvent : public CachedBehaviour,
                       public UIPointerEvents,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::UI::IPointerEnterHandler,
                       public Engine::UI::IPointerExitHandler {
public:
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override { onPointerDown.Invoke(eventData); }
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override { onPointerUp.Invoke(eventData); }
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override { onPointerEnter.Invoke(eventData); }
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override { onPointerExit.Invoke(eventData); }
};

} // namespace Tolvan
