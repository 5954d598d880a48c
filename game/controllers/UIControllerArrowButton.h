#pragma once
// One arrow button of the arrow panel: holds its direction on the hero from pointer down to
// pointer up. It also takes drag events (and ignores them), so a finger sliding on the button
// keeps the press on it instead of starting a drag of what lies behind. Main thread only.

#include "game/hero/Player.h"

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/ui/EventInterfaces.h"

namespace Zibber {

class UIControllerArrowButton : public Tolvan::CachedBehaviour,
                                public Engine::UI::IPointerDownHandler,
                                public Engine::UI::IPointerUpHandler,
                                public Engine::UI::IDragHandler {
public:
    // The direction this button holds; NONE does nothing. Scene setting.
    Player::MOVE_DIRECTION m_eDirection = Player::MOVE_DIRECTION::NONE;

    // Pointer down: the hero holds m_eDirection.
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    // Pointer up: the hero releases m_eDirection.
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    // Drag: taken and ignored.
    void OnDrag(Engine::UI::PointerEventData& eventData) override {}
};

} // namespace Zibber
