#pragma once
// Sets its canvas's scale factor from the screen size: a constant factor, or a factor that
// makes a reference resolution fill the screen, matching its width, its height or a blend of
// both (on a logarithmic scale, so a match of 0.5 is fair to both). The canvas asks it at every
// update. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace Engine::UI {

class CanvasScaler final : public Behaviour {
public:
    // A fixed factor, or one that fits the reference resolution to the screen.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // Blend width and height, or take the smaller (Expand) or larger (Shrink) ratio.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    // Made by AddComponent on a canvas object.
    CanvasScaler() = default;

    // Default ConstantPixelSize.
    ScaleMode uiScaleMode() const { return m_scaleMode; }
    void uiScaleMode(ScaleMode value) { m_scaleMode = value; }
    // The factor for ConstantPixelSize (default 1); values <= 0 are ignored.
    float scaleFactor() const { return m_scaleFactor; }
    void scaleFactor(float value);
    // The design size in canvas units for ScaleWithScreenSize (default 800 x 600).
    Vector2 referenceResolution() const { return m_reference; }
    void referenceResolution(Vector2 value) { m_reference = value; }
    // Default MatchWidthOrHeight.
    ScreenMatchMode screenMatchMode() const { return m_matchMode; }
    void screenMatchMode(ScreenMatchMode value) { m_matchMode = value; }
    // 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return m_match; }
    void matchWidthOrHeight(float value) { m_match = Mathf::Clamp01(value); }

    // The canvas scale factor for a screen of `screenSize` pixels; 1 when a size is not positive.
    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    ScaleMode m_scaleMode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_reference{800.0f, 600.0f};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_match = 0.0f;
};

} // namespace Engine::UI
