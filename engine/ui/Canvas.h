#pragma once
// The root of a UI tree. A screen-space overlay canvas spans the screen, its world units are
// screen pixels and its scale factor (from a CanvasScaler on its object, else 1) divides its
// size in canvas units; a screen-space camera canvas does the same in front of its camera; a
// world-space canvas keeps the placement it is given and is seen through its camera (or the
// main camera). Every update lays out its rectangles and runs its layout controllers (each
// frame's render phase runs one for every enabled canvas, window or not); drawing
// and pointer hits walk its active objects depth first, so later siblings cover earlier ones.
// A canvas below another canvas is a tree of its own. Main thread only.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine {
class Camera;
}

namespace Engine::UI {

class DrawList;
class RectTransform;

// Where a canvas lives: over the screen, in front of a camera, or in the world.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// One drawable of a canvas in draw order, with the clip its masks impose. Transient.
struct CanvasItem {
    Graphic* graphic = nullptr;
    ClipRect clip;
    Rect screenRect;            // its rectangle's bounds on screen, pixels
    float pixelsPerUnit = 1.0f; // screen pixels one of its local units spans
};

class Canvas final : public Behaviour {
public:
    // Made by AddComponent; registers for drawing and layout while enabled.
    Canvas() = default;

    // How the canvas meets the screen (default an overlay).
    RenderMode renderMode() const { return m_renderMode; }
    void renderMode(RenderMode value) { m_renderMode = value; }
    // The camera of a screen-space camera or world-space canvas. Transient.
    Camera* worldCamera() const;
    void worldCamera(Camera* camera);
    // Draw order among canvases of the same kind: higher draws later (on top). Overlays always
    // draw after camera and world canvases.
    int sortingOrder() const { return m_sortingOrder; }
    // Overlay canvases sorted at or above this draw over the immediate labels (popups over a
    // screen's overlay texts); the others draw below them.
    static constexpr int kAboveImmediateLabels = 100;
    void sortingOrder(int value) { m_sortingOrder = value; }
    // Screen pixels per canvas unit on a screen-space canvas (set from its scaler); values <= 0
    // are ignored.
    float scaleFactor() const { return m_scaleFactor; }
    void scaleFactor(float value);
    // World distance in front of the camera of a screen-space camera canvas (default 100).
    float planeDistance() const { return m_planeDistance; }
    void planeDistance(float value) { m_planeDistance = value; }

    // The canvas's own rectangle (added when missing). Transient.
    RectTransform* rectTransform();
    // The camera that pointer hits and drawing go through; nullptr for an overlay (and for a
    // screen-space camera canvas without a camera, which then acts as an overlay). A nested canvas
    // answers its root canvas's camera, whatever its own render mode. Transient.
    Camera* eventCamera() const;
    // Whether no canvas sits above this one.
    bool isRootCanvas() const;

    // Sizes a screen-space canvas to the screen, lays out every rectangle and runs the layout
    // controllers below it.
    void UpdateCanvas();
    // Sizes and places a screen-space root canvas's own rectangle for the current screen (and
    // scaler); other canvases are left as they are. Rectangles below run it when laid out.
    void UpdateRootRect();
    // UpdateRootRect when the screen size changed since the last one (or there was none).
    void EnsureRootRect();
    // The drawables below this canvas in draw order (not those of nested canvases). Fills `out`
    // after clearing it; pointers are transient.
    void CollectItems(std::vector<CanvasItem>& out);

    // Updates every canvas.
    static void ForceUpdateCanvases();
    // Every enabled canvas on an active object, in draw order (camera and world canvases, then
    // overlays; each by sorting order, then enable order). Transient pointers.
    static void GetCanvases(std::vector<Canvas*>& out);
    // Updates every canvas and fills `out` (cleared first) with everything they draw, in order,
    // followed by this frame's immediate labels.
    static void BuildDrawList(DrawList& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_camera;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    float m_planeDistance = 100.0f;
    std::uint64_t m_enableOrder = 0;
    bool m_rootSized = false;
    HookId m_hook = 0;
    Vector2 m_sizedFor; // the screen size of the last UpdateRootRect
};

} // namespace Engine::UI
