#pragma once
// What the event system tells a handler about one pointer (the mouse or one finger). Positions
// are screen pixels with a bottom-left origin. Objects are held as Refs, so a handler may destroy
// them. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <vector>

namespace Engine {
class Camera;
}

namespace Engine::UI {

// The data of any UI event; selection events carry only this.
struct BaseEventData {
    virtual ~BaseEventData() = default;
    // Set by a handler to tell later handlers of the same event that it has been dealt with.
    bool used = false;
};

struct PointerEventData : BaseEventData {
    // The mouse pointer's id; a finger's id is its touch's fingerId.
    static constexpr int MousePointerId = -1;

    int pointerId = MousePointerId;
    Vector2 position;      // now
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where the current press began
    // The camera of the canvas that was hit at the press (none for an overlay canvas).
    Ref<Camera> pressEventCamera;
    // The camera of the canvas under the pointer now.
    Ref<Camera> enterEventCamera;
    Ref<SceneObject> pointerEnter;          // the object with the graphic under the pointer
    Ref<SceneObject> pointerPress;          // the object that took the press (down or click handler)
    Ref<SceneObject> rawPointerPress;       // the object hit at the press, handler or not
    Ref<SceneObject> pointerDrag;           // the object that takes drag events of this press
    Ref<SceneObject> pointerCurrentRaycast; // the object hit now, if any
    bool eligibleForClick = false;          // released over the pressed object gives a click
    bool dragging = false;                  // a drag began and has not ended
    bool useDragThreshold = true;           // a drag begins only past the event system's threshold
    int clickCount = 0;                     // clicks of this press sequence
    // The objects the pointer is over: the entered object first, then its ancestors.
    std::vector<Ref<SceneObject>> hovered;
};

} // namespace Engine::UI
