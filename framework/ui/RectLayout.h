#pragma once
// The two placements that UI built from code uses most: spanning a part of the parent, and a
// fixed-size rectangle at an anchor of the parent. Main thread only.

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace Tolvan::RectLayout {

// Spans the parent between the anchors `min` and `max`.
inline void Stretch(Engine::UI::RectTransform* rect, Engine::Vector2 min = Engine::Vector2::zero(),
                    Engine::Vector2 max = Engine::Vector2::one()) {
    rect->anchorMin(min);
    rect->anchorMax(max);
    rect->sizeDelta(Engine::Vector2::zero());
    rect->anchoredPosition(Engine::Vector2::zero());
}

// A fixed-size rectangle at `anchor` of the parent, its centre `position` away from it.
inline void Place(Engine::UI::RectTransform* rect, Engine::Vector2 anchor, Engine::Vector2 position,
                  Engine::Vector2 size) {
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    rect->pivot({0.5f, 0.5f});
    rect->sizeDelta(size);
    rect->anchoredPosition(position);
}

} // namespace Tolvan::RectLayout
