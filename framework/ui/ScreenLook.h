#pragma once
// A touch area for looking around by dragging. This game looks at one fixed field, so its drag
// and press handlers drive nothing; ApplySensitivity scales an input for a screen that would.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace Tolvan {

class ScreenLook : public CachedBehaviour,
                   public Engine::UI::IDragHandler,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler {
public:
    // Per-axis factor of a look input (scene setting).
    Engine::Vector2 Sensitivity{1.0f, 1.0f};

    // The input times Sensitivity, component by component.
    Engine::Vector2 ApplySensitivity(Engine::Vector2 posInput) const {
        return {posInput.x * Sensitivity.x, posInput.y * Sensitivity.y};
    }
    // Drives nothing.
    void SetInput(Engine::Vector2) {}

    void OnDrag(Engine::UI::PointerEventData&) override {}
    void OnPointerDown(Engine::UI::PointerEventData&) override {}
    void OnPointerUp(Engine::UI::PointerEventData&) override {}
};

} // namespace Tolvan
