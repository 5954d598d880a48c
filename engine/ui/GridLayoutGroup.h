#pragma once
// Places the active child rectangles of its object in a grid of equal cells: filled row by row
// (or column by column) from a start corner, with padding, spacing, an alignment of the whole
// grid inside the rectangle, and a free, fixed column or fixed row count. Children get top-left
// anchors and the cell size. Runs when its canvas updates. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// Space kept free inside a rectangle, canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class GridLayoutGroup final : public Behaviour, public LayoutController {
public:
    // The corner the first child takes.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    // The direction filled first.
    enum class Axis { Horizontal, Vertical };
    // Free counts from the size, or a fixed number of columns or rows.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // Made by AddComponent on the object whose children it places.
    GridLayoutGroup() = default;

    // Space kept free inside the rectangle (default none).
    RectOffset padding() const { return m_padding; }
    void padding(RectOffset value) { m_padding = value; }
    // Size of every cell (default 100 x 100), canvas units.
    Vector2 cellSize() const { return m_cellSize; }
    void cellSize(Vector2 value) { m_cellSize = value; }
    // Gap between cells (default none), canvas units.
    Vector2 spacing() const { return m_spacing; }
    void spacing(Vector2 value) { m_spacing = value; }
    // Default UpperLeft.
    Corner startCorner() const { return m_startCorner; }
    void startCorner(Corner value) { m_startCorner = value; }
    // The axis filled first: Horizontal fills a row before the next one.
    Axis startAxis() const { return m_startAxis; }
    void startAxis(Axis value) { m_startAxis = value; }
    // Where the grid sits when it is smaller than the rectangle.
    TextAnchor childAlignment() const { return m_alignment; }
    void childAlignment(TextAnchor value) { m_alignment = value; }
    // Default Flexible.
    Constraint constraint() const { return m_constraint; }
    void constraint(Constraint value) { m_constraint = value; }
    // Columns or rows for a fixed constraint; at least 1.
    int constraintCount() const { return m_constraintCount; }
    void constraintCount(int value) { m_constraintCount = value < 1 ? 1 : value; }

    // The size that holds every active child: padding plus cells and spacing.
    Vector2 preferredSize() const;

    // Places the active children.
    void SetLayout() override;

private:
    // Columns and rows for `count` children in a rectangle of `size`.
    void CellCounts(int count, Vector2 size, int& columns, int& rows) const;

    RectOffset m_padding;
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace Engine::UI
