#pragma once
// The game scene as a window shows it: the game's own scene, plus the sprites of the hero and
// the bullets and the window's view (keyboard steering, start control, screen texts). Main
// thread only.

#include "game/PlayView.h"

#include "engine/core/Object.h"

namespace Zibber {

class WindowScene {
public:
    // Builds the scene's objects in the active scene (call it from a scene builder) and returns
    // the view, whose texts a backend draws.
    static Engine::Ref<PlayView> Build();
};

} // namespace Zibber
