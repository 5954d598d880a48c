#pragma once
// A selectable that calls its click listeners when a press begins and ends on it. Main thread
// only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Made by AddComponent, usually beside its Image.
    Button() = default;

    // The click listeners; add and remove freely.
    UIEvent<>& onClick() { return m_onClick; }

    // Calls the click listeners when interactable.
    void OnPointerClick(PointerEventData& eventData) override;

private:
    UIEvent<> m_onClick;
};

} // namespace Engine::UI
