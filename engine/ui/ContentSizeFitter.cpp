/*
 * Resizes the object's own rectangle on the fitted axes to the preferred size reported by a
 * component beside it. A grid takes precedence over a label; with neither, the rectangle keeps its
 * size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/ComponentCast.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void ContentSizeFitter::SetLayout() {
    RectTransform* rect = detail::Find<RectTransform>(sceneObject());
    if (rect == nullptr)
        return;
    const bool fitWidth = m_horizontal == FitMode::PreferredSize;
    const bool fitHeight = m_vertical == FitMode::PreferredSize;
    if (!fitWidth && !fitHeight)
        return;
    if (const GridLayoutGroup* grid = detail::Find<GridLayoutGroup>(sceneObject())) {
        // Read once before either axis is set, so both sizes come from the same state of the grid.
        const Vector2 preferred = grid->preferredSize();
        if (fitWidth)
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
        if (fitHeight)
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
        // Leaves even when only one axis was fitted, so a label on the same object never sizes the
        // other.
        return;
    }
    if (const Text* label = detail::Find<Text>(sceneObject())) {
        // The width first: a wrapping label's height depends on it.
        if (fitWidth)
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, label->preferredWidth());
        if (fitHeight)
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, label->preferredHeight());
    }
}

} // namespace Engine::UI
