#pragma once
// The tints a selectable shows in each of its states, how strongly (multiplier) and how fast
// (fade, seconds of real time).

#include "engine/math/Math.h"

namespace Engine::UI {

struct ColorBlock {
    // The tint per state (colours 0..1).
    Color normalColor = Color::white();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f; // applied to the chosen tint, 1..5 in practice
    float fadeDuration = 0.1f;    // seconds of real time

    // Same tints, multiplier and fade.
    constexpr bool operator==(const ColorBlock&) const = default;
};

} // namespace Engine::UI
