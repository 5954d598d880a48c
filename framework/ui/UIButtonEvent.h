#pragma once
// The UI toolkit's button with the four pointer events of a relay, raised after the button's own
// handling of each. Main thread only.

#include "framework/ui/UIPointerEvent.h"

#include "engine/ui/Button.h"

namespace Tolvan {

class UIButtonEvent : public Engine::UI::Button, public UIPointerEvents {
public:
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override {
        Button::OnPointerDown(eventData);
        onPointerDown.Invoke(eventData);
    }
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override {
        Button::OnPointerUp(eventData);
        onPointerUp.Invoke(eventData);
    }
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override {
        Button::OnPointerEnter(eventData);
        onPointerEnter.Invoke(eventData);
    }
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override {
        Button::OnPointerExit(eventData);
        onPointerExit.Invoke(eventData);
    }
};

} // namespace Tolvan
