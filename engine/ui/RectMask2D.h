#pragma once
// Clips the drawing and the pointer hits of everything below its object to its rectangle (a
// scroll view's viewport). Nested masks clip to their intersection. Main thread only.

#include "engine/core/SceneObject.h"

namespace Engine::UI {

class RectMask2D final : public Behaviour {
public:
    // Made by AddComponent on a rectangle.
    RectMask2D() = default;
};

} // namespace Engine::UI
