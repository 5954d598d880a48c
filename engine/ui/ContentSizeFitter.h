#pragma once
// Sizes its object's rectangle to what it holds, per axis: the preferred size of a grid layout
// on the same object (every active child), or else of a label (its text). Runs in the canvas's
// layout pass before the object's own layout group places the children. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"

namespace Engine::UI {

class ContentSizeFitter final : public Behaviour, public LayoutController {
public:
    // Leave an axis alone, or size it to the preferred size.
    enum class FitMode { Unconstrained, PreferredSize };

    // Made by AddComponent; fits nothing until an axis is set.
    ContentSizeFitter() = default;

    // Per axis; default Unconstrained.
    FitMode horizontalFit() const { return m_horizontal; }
    void horizontalFit(FitMode value) { m_horizontal = value; }
    FitMode verticalFit() const { return m_vertical; }
    void verticalFit(FitMode value) { m_vertical = value; }

    // Before the layout groups of its object.
    int layoutOrder() const override { return 0; }
    // Sets the fitted sizes.
    void SetLayout() override;

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

} // namespace Engine::UI
