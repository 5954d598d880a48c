#pragma once
// A swipe pad: a press, a click, and one swipe direction per drag, the distance measured against
// the screen height on both axes. With m_bInverse (the default) the directions are those of a
// content that follows the finger: a drag upwards reads as "down". Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Tolvan {

class UIGestureMenu : public CachedBehaviour,
                      public Engine::UI::IPointerDownHandler,
                      public Engine::UI::IPointerUpHandler,
                      public Engine::UI::IPointerClickHandler,
                      public Engine::UI::IBeginDragHandler,
                      public Engine::UI::IDragHandler {
public:
    // A fraction of the screen height a drag must pass (scene setting).
    float m_fThreshold = 0.1f;
    bool m_bInverse = true;
    Engine::UI::UIEvent<> m_eventBtnDown;
    Engine::UI::UIEvent<> m_eventBtnClick;
    Engine::UI::UIEvent<> m_eventUp;
    Engine::UI::UIEvent<> m_eventDown;
    Engine::UI::UIEvent<> m_eventLeft;
    Engine::UI::UIEvent<> m_eventRight;

    // Whether this drag has raised its direction.
    bool eventInvoked() const { return m_bEventInvoked; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    // At most once per drag: the direction whose axis moved more, past the threshold.
    void OnDrag(Engine::UI::PointerEventData& eventData) override;

private:
    bool m_bEventInvoked = false;
};

} // namespace Tolvan
