#pragma once
// An on-screen analogue stick: a touch area, a base rectangle (the stick's range) and an optional
// knob drawn inside it. Pointer down (optionally re-centring the base on the touch) and drag turn
// the touch into an input in -1..1 on each axis, length at most 1; a touch on the base's edge
// gives 1. Pointer up returns the input to zero. Derived pads override SetInput to act on it.
// Rectangles are weak references; an unset or destroyed base or knob is skipped. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
}

namespace Tolvan {

class VirtualPad : public CachedBehaviour,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IDragHandler,
                   public Engine::UI::IPointerUpHandler {
public:
    // The area that receives the touches; the pad's own rectangle when unset. Scene setting.
    Engine::Ref<Engine::UI::RectTransform> m_tranTouchArea;
    // The stick's base: its size sets the input scale and its centre is the stick's centre.
    // Scene setting.
    Engine::Ref<Engine::UI::RectTransform> m_tranStickRange;
    // The knob drawn inside the base; optional. Scene setting.
    Engine::Ref<Engine::UI::RectTransform> m_tranStick;
    // When set, a new touch moves the base's centre to the touch point. Scene setting.
    bool m_bSetCenterOnTouch = false;
    // When > 0, the base trails the finger so it is never farther than this from it, in the
    // touch area's local units. Scene setting.
    float m_fStickDistance = 0.0f;
    // The base's size, measured before the first frame (UI units).
    Engine::Vector2 m_vecStickRangeSize;
    // The current input: x and y in -1..1 with length at most 1, z = 0.
    Engine::Vector3 m_vecInput;

    // The current input (see m_vecInput).
    Engine::Vector3 input() const { return m_vecInput; }

    // A press at `screenPosition` (pixels), seen through `camera` (nullptr: an overlay canvas).
    void OnPointerDown(Engine::Vector2 screenPosition, const Engine::Camera* camera);
    // A drag to `screenPosition`. A point that cannot be converted leaves the input unchanged.
    void OnDrag(Engine::Vector2 screenPosition, const Engine::Camera* camera);
    // The press ended: the input returns to zero.
    void OnPointerUp();

    // The event system's calls: the same as above, through the camera of the press.
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    // Takes a raw input (base half-sizes as units): clamps it to length 1, stores it and places
    // the knob at a third of the base's size times the input from the base's centre.
    virtual void SetInput(Engine::Vector2 posInput);

protected:
    // Measures the base and falls back to the pad's own rectangle for the touch area.
    void Start() override;
};

} // namespace Tolvan
