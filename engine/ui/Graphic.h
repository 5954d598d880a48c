#pragma once
// The base of everything a canvas draws and hits: a colour, whether it takes pointer hits, and
// a tint that selectables fade between states. It draws nothing itself, so a bare Graphic is an
// invisible hit area. Needs a RectTransform on its object (added when missing). Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/DrawList.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;
class RectTransform;

// The clip rectangle that the masks above a graphic impose, screen pixels.
struct ClipRect {
    bool clipped = false;
    Rect rect;
};

class Graphic : public Behaviour {
public:
    // The graphic's own colour (default white).
    Color color() const { return m_color; }
    void color(Color value) { m_color = value; }
    // Whether the pointer dispatch can hit this graphic (default true).
    bool raycastTarget() const { return m_raycastTarget; }
    void raycastTarget(bool value) { m_raycastTarget = value; }

    // The rectangle of its object, or nullptr before one exists. Transient.
    RectTransform* rectTransform() const;
    // The nearest canvas on its object or above, or nullptr. Transient.
    Canvas* canvas() const;

    // Fades the tint to `target` over `duration` seconds (real time when ignoreTimeScale, game
    // time otherwise); a duration <= 0 sets it at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale);
    // The tint now (default white).
    Color tintColor() const;
    // The colour it draws with: colour times tint.
    Color drawColor() const { return m_color * tintColor(); }

    // Whether `screenPoint` hits this graphic's rectangle, seen through `eventCamera`.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera);

    // Appends what it draws, given its rectangle on screen and the pixels one of its local units
    // spans. Called by the canvas; the base draws nothing.
    virtual void Populate(DrawList& out, const Rect& screenRect, const ClipRect& clip, float pixelsPerUnit);

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color m_color = Color::white();
    bool m_raycastTarget = true;
    Color m_tintFrom = Color::white();
    Color m_tintTo = Color::white();
    double m_fadeStart = 0.0;
    float m_fadeDuration = 0.0f;
    bool m_fadeUnscaled = true;
};

} // namespace Engine::UI
