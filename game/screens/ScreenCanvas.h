#pragma once
// The overlay canvas every screen of the game is built on: the 720 x 1280 design, scaled half by
// the screen's width and half by its height so one layout fits portrait and landscape alike.
// Main thread only.

#include "engine/ui/Canvas.h"

namespace Zibber {

class ScreenCanvas {
public:
    // A new overlay canvas object `name` drawn at `sortingOrder` among overlays, with an event
    // system added to the active scene when none is current. Transient.
    static Engine::UI::Canvas* Create(const char* name, int sortingOrder);
};

} // namespace Zibber
