#pragma once
// Keeps a rectangle of a screen-space canvas on the screen's safe area (clear of cut-outs and
// system bars), following every change of the screen or of its insets. Everything placed inside
// it keeps clear of the insets. Insets that leave no room at all would hide everything: the
// whole screen is used instead, and standard error says so once. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/math/Math.h"

namespace Zibber {

class SafeAreaRect : public Tolvan::CachedBehaviour {
public:
    // The safe area in pixels (bottom-left origin), or the whole screen when the safe area is
    // empty.
    static Engine::Rect UsableArea();
    // Fits the rectangle now.
    void Fit();

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Rect m_fittedTo{};
    Engine::Vector2 m_fittedScreen{};
};

} // namespace Zibber
