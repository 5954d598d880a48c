#pragma once
// Keeps a rectangle of a screen-space canvas on the screen's safe area (clear of cut-outs and
// system bars), following every change of the screen or of its insets. Everything placed inside
// it keeps clear of the insets. Insets that leave no room at all would hide everything: the
// whole screen is used instead, and standard error says so once. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/math/Math.h"

#include <functional>

namespace Zibber {

class SafeAreaRect : public Tolvan::CachedBehaviour {
public:
    // Strips along the bottom and top edges, in pixels, left to something drawn over the game
    // (the ad banner).
    struct ReservedEdges {
        float bottom = 0.0f;
        float top = 0.0f;
        friend bool operator==(const ReservedEdges&, const ReservedEdges&) = default;
    };
    // What is reserved now; empty: nothing.
    static std::function<ReservedEdges()>& reservedEdges();

    // The safe area in pixels (bottom-left origin), or the whole screen when the safe area is
    // empty, less the reserved edges while they leave at least half of it.
    static Engine::Rect UsableArea();
    // Fits the rectangle now.
    void Fit();

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Rect m_fittedTo{};
    ReservedEdges m_fittedReserved{};
    Engine::Vector2 m_fittedScreen{};
};

} // namespace Zibber
