#pragma once
// The screen the game draws on: size in pixels, orientation, safe area, full-screen flag and
// density. Backends write it (Set... calls) when the window or the device changes; game code
// reads it. Pixel coordinates have their origin at the bottom-left with y up. Main thread only.

#include "engine/math/Math.h"

#include <cstdint>

namespace Engine {

// How the device is held. The numeric values are stable: stored and compared by callers.
enum class ScreenOrientation : std::int32_t {
    UNKNOWN = 0,
    PORTRAIT = 1,
    PORTRAIT_UPSIDE_DOWN = 2,
    LANDSCAPE_LEFT = 3,
    LANDSCAPE_RIGHT = 4,
};

class Screen {
public:
    // Size in pixels. Before a backend reports one: 720 x 1280, portrait.
    static int width();
    static int height();
    // The current orientation (see SetResolution and SetOrientation).
    static ScreenOrientation orientation();
    // The part of the screen clear of cut-outs and system bars, in pixels, bottom-left origin;
    // the whole screen unless a backend reported insets.
    static Rect safeArea();
    // Whether the game asks for full screen; the window backend applies it.
    static bool fullScreen();
    static void fullScreen(bool value);
    // Pixels per inch; 0 when the device does not tell.
    static float dpi();

    // The orientation that a width x height screen implies: PORTRAIT when height >= width,
    // LANDSCAPE_LEFT otherwise.
    static ScreenOrientation OrientationFor(int width, int height);
    // A point given from the top-left with y down (window systems), in engine coordinates.
    static Vector2 FromTopLeft(Vector2 topLeft);

    // Backend: a new size (negative values count as 0). A changed size resets the safe area to
    // the whole screen, and sets the orientation from the shape unless the current orientation
    // already has that shape (an upside-down portrait stays upside down).
    static void SetResolution(int width, int height);
    // Backend: the orientation a device sensor reported. UNKNOWN is ignored.
    static void SetOrientation(ScreenOrientation value);
    // Backend: the safe area in pixels, clipped to the screen.
    static void SetSafeArea(Rect area);
    // Backend: the density in pixels per inch (negative values count as 0).
    static void SetDpi(float value);
    // Back to the start state (720 x 1280 portrait, full screen, no insets, dpi 0). For tests.
    static void Reset();
};

} // namespace Engine
