#pragma once
// Pulls chosen UI panels inside the device's safe area (clear of a display cut-out) and reserves
// an extra border per orientation, such as the room a banner advertisement takes. It follows the
// screen orientation and resolution that UIEventManager publishes. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <optional>
#include <vector>

namespace Tolvan {

class UICanvasSafeArea : public CachedBehaviour {
public:
    // The display cut-out's insets in pixels, as the operating system tells them.
    struct CutoutInsets {
        float top = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
    };
    // The bridge to the operating system's cut-out insets; none (the default, and on a desktop)
    // or an answer of none means the engine's own safe area is used.
    static std::function<std::optional<CutoutInsets>()>& cutoutBridge();

    // Scene settings: the panels whose anchors are set, the unit of the borders (pixels or
    // fractions of the screen) and the borders as insets: x left, y bottom, width right, height top.
    std::vector<Engine::Ref<Engine::UI::RectTransform>> m_arrRectTransforms;
    bool m_bPixel = false;
    Engine::Rect m_borderPortrait;
    Engine::Rect m_borderLandscape;

    // The borders in fractions of the screen.
    Engine::Rect anchorPortrait() const { return m_bPixel ? PixelToAnchor(m_borderPortrait) : m_borderPortrait; }
    Engine::Rect anchorLandscape() const { return m_bPixel ? PixelToAnchor(m_borderLandscape) : m_borderLandscape; }
    // The last applied safe area, in screen pixels (bottom-left origin).
    const Engine::Rect& currentSafeArea() const { return m_currentSafeArea; }

    // The screen less the cut-out's insets (each at least 0), in pixels with the origin at the
    // bottom left; the engine's safe area when the bridge tells nothing.
    static Engine::Rect GetSafeArea();
    // x and width divided by the screen width, y and height by its height.
    static Engine::Rect PixelToAnchor(const Engine::Rect& argRectPixel);

    // Applies the safe area and the orientation's border, unless the safe area is unchanged. An
    // area reaching past the screen is cut to it, and one that leaves nothing of the screen gives
    // way to the whole screen; either is told once on standard error.
    virtual void ApplySafeArea(Engine::ScreenOrientation orientation);
    // Pulls the anchors in by the border of `orientation` (portrait or landscape-left; none for
    // the others).
    virtual void ApplyBorder(Engine::ScreenOrientation orientation, Engine::Vector2& anchorMin,
                             Engine::Vector2& anchorMax);
    // Sets the anchors of every panel that exists.
    void ApplySafeArea(Engine::Vector2 anchorMin, Engine::Vector2 anchorMax);
    // Replaces both borders and applies them at once (a banner that appears or goes).
    void SetBorders(const Engine::Rect& portrait, const Engine::Rect& landscape);

protected:
    // Follows the orientation (with an immediate call) and the resolution.
    void Start() override;
    void OnDestroy() override;

    // No safe area is this one, so the first apply always runs (an empty area included).
    static constexpr Engine::Rect kNoSafeArea{-1.0f, -1.0f, -1.0f, -1.0f};
    Engine::Rect m_currentSafeArea = kNoSafeArea;

private:
    void OnOrientation(Engine::ScreenOrientation orientation);
    void OnResolution(Engine::Vector2 resolution);
};

// A safe area for the banner's panels: with m_bUseBorderOnly it ignores the device's safe area
// and applies only the orientation's border to the whole screen, on every call.
class UICanvasSafeBannerArea : public UICanvasSafeArea {
public:
    bool m_bUseBorderOnly = false;

    void ApplySafeArea(Engine::ScreenOrientation orientation) override;
    using UICanvasSafeArea::ApplySafeArea;
};

} // namespace Tolvan
