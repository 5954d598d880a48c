#pragma once
// The game's look in one place: the palette every screen draws with and the type scale of its
// texts, in canvas units of the 720 x 1280 reference layout (readable at phone size: the smallest
// size is about 2 mm high on a 6-inch phone).

#include "engine/math/Math.h"

namespace Zibber::ScreenStyle {

// Palette. The field is a dark navy; bullets take the warm and violet hues and the hero the one
// green nothing else uses, so it stands out against every bullet.
inline constexpr Engine::Color FIELD{0.06f, 0.07f, 0.12f, 1.0f};
inline constexpr Engine::Color BACKDROP{0.02f, 0.03f, 0.06f, 0.78f}; // over a frozen field
inline constexpr Engine::Color LOBBY_BACKDROP{0.02f, 0.03f, 0.06f, 0.86f};
inline constexpr Engine::Color PANEL{0.10f, 0.11f, 0.17f, 0.96f};
inline constexpr Engine::Color TEXT{0.93f, 0.95f, 1.0f, 1.0f};
inline constexpr Engine::Color TEXT_MUTED{0.66f, 0.72f, 0.84f, 1.0f};
inline constexpr Engine::Color TIME{1.0f, 0.92f, 0.35f, 1.0f};
inline constexpr Engine::Color ACCENT{0.33f, 0.93f, 0.62f, 1.0f};     // the start buttons
inline constexpr Engine::Color ACCENT_TEXT{0.04f, 0.12f, 0.08f, 1.0f}; // labels on the accent
inline constexpr Engine::Color SECONDARY{0.22f, 0.26f, 0.38f, 1.0f};  // the other buttons
inline constexpr Engine::Color HERO{0.45f, 1.0f, 0.62f, 1.0f};
inline constexpr Engine::Color HERO_EDGE = Engine::Color::white();
inline constexpr Engine::Color HIT_FLASH{1.0f, 0.35f, 0.35f, 1.0f};

// Type scale, canvas units.
inline constexpr int DISPLAY = 112; // the game's name
inline constexpr int HEADLINE = 60; // the result's title, the running time
inline constexpr int TITLE = 48;    // times on the lobby and the result
inline constexpr int BUTTON = 40;   // button labels
inline constexpr int BODY = 32;     // captions above times
inline constexpr int CAPTION = 26;  // hints

} // namespace Zibber::ScreenStyle
