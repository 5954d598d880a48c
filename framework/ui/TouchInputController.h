#pragma once
// An abstract per-frame touch reader: each frame it reports the first touch (and, by the rule
// below, the second) through four virtual operations. Derived classes decide what a press,
// a hold and a release mean; nothing in the game derives from it yet. Main thread only.
//
// The second touch: one that began is reported as pressed only when the first touch also began
// in this frame, otherwise as pressing; one that ended is reported as released only when the
// first touch has also ended, otherwise it is skipped. A canceled touch counts as ended.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/math/Math.h"

namespace Tolvan {

class TouchInputController : public CachedBehaviour {
public:
    // Lower-left corner of the accepted screen area, screen pixels (inclusive).
    Engine::Vector2 m_minInputArea;
    // Upper-right corner of the accepted screen area, screen pixels (inclusive).
    Engine::Vector2 m_maxInputArea;

    // A touch began at `pos` (screen pixels).
    virtual void OnInputPressed(Engine::Vector2 pos) = 0;
    // A touch is held (moved or still) at `pos`.
    virtual void OnInputPressing(Engine::Vector2 pos) = 0;
    // A touch ended at `pos`.
    virtual void OnInputReleased(Engine::Vector2 pos) = 0;
    // Offered to derived classes; the base step never calls it.
    virtual void OnInputUpdate() = 0;
    // Offered to derived classes for pinch gestures; the base step never calls it.
    virtual void OnMultiTouch(float deltaMagnitude) {}
    // Whether `pos` lies inside m_minInputArea..m_maxInputArea, bounds included.
    virtual bool IsInInputArea(Engine::Vector2 pos) const;

protected:
    // The per-frame step: reads the touches of this frame and reports them.
    void Update() override;
};

} // namespace Tolvan
