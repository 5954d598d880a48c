#pragma once
// The game's fixed values that come from the project's settings: the indices of the two physics
// layers the contact rules use. Main thread only.

namespace Zibber {

class Constants {
public:
    // Index of the physics layer named "Player" (the hero's layer), read from the project's layer
    // settings on first use after start-up; -1 when the settings lack the layer.
    static int LAYER_PLAYER();
    // Index of the physics layer named "Screen" (the trigger area over the visible play field),
    // read the same way; -1 when the settings lack the layer.
    static int LAYER_SCREEN();
};

} // namespace Zibber
