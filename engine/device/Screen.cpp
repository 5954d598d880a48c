/*
 * Holds a single in-memory description of the screen, which setters correct before storing and
 * getters return as it stands. Size comes first: a changed size resets the safe area and may
 * replace the orientation, so insets have to be set after it. Nothing here calls a window system.
 */
#include "engine/device/Screen.h"

#include <algorithm>

namespace Engine {

namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    ScreenOrientation orientation = ScreenOrientation::PORTRAIT;
    // Has to match the default width and height, since nothing recomputes it until the size
    // changes.
    Rect safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
    bool fullScreen = true;
    float dpi = 0.0f;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::PORTRAIT || o == ScreenOrientation::PORTRAIT_UPSIDE_DOWN;
}
bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LANDSCAPE_LEFT || o == ScreenOrientation::LANDSCAPE_RIGHT;
}

Rect WholeScreen(const ScreenState& s) {
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

} // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
ScreenOrientation Screen::orientation() {
    return State().orientation;
}
Rect Screen::safeArea() {
    return State().safeArea;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}
void Screen::fullScreen(bool value) {
    State().fullScreen = value;
}
float Screen::dpi() {
    return State().dpi;
}

ScreenOrientation Screen::OrientationFor(int width, int height) {
    return height >= width ? ScreenOrientation::PORTRAIT : ScreenOrientation::LANDSCAPE_LEFT;
}

// Flips y against the current height: at height 1280, (100, 200) becomes (100, 1080).
Vector2 Screen::FromTopLeft(Vector2 topLeft) {
    return {topLeft.x, static_cast<float>(State().height) - topLeft.y};
}

void Screen::SetResolution(int width, int height) {
    ScreenState& s = State();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A repeated report of the same size must not wipe the safe area or orientation set since.
    if (width == s.width && height == s.height)
        return;
    s.width = width;
    s.height = height;
    s.safeArea = WholeScreen(s);
    const ScreenOrientation shape = OrientationFor(width, height);
    // A turn from PORTRAIT to 1280 x 720 gives LANDSCAPE_LEFT, but LANDSCAPE_RIGHT would stay.
    const bool keeps =
        shape == ScreenOrientation::PORTRAIT ? IsPortrait(s.orientation) : IsLandscape(s.orientation);
    if (!keeps)
        s.orientation = shape;
}

void Screen::SetOrientation(ScreenOrientation value) {
    if (value == ScreenOrientation::UNKNOWN)
        return;
    // The size is left alone, so a later size change may override this value if its shape
    // disagrees.
    State().orientation = value;
}

void Screen::SetSafeArea(Rect area) {
    ScreenState& s = State();
    const float xMin = std::clamp(area.xMin(), 0.0f, static_cast<float>(s.width));
    const float yMin = std::clamp(area.yMin(), 0.0f, static_cast<float>(s.height));
    // Using xMin as the lower bound keeps the width from going negative. On a 720 wide screen, -10
    // to 800 becomes 0 to 720, and an area wholly off the right edge ends up with width 0 at x
    // 720.
    const float xMax = std::clamp(area.xMax(), xMin, static_cast<float>(s.width));
    const float yMax = std::clamp(area.yMax(), yMin, static_cast<float>(s.height));
    s.safeArea = {xMin, yMin, xMax - xMin, yMax - yMin};
}

void Screen::SetDpi(float value) {
    State().dpi = value > 0.0f ? value : 0.0f;
}

void Screen::Reset() {
    State() = ScreenState{};
}

} // namespace Engine
