/*
 * Computes a grid from the rectangle's size or a fixed count, then positions the children in it.
 * CellCounts yields the columns and rows for both the preferred size and the layout itself.
 * SetLayout trims those counts to the cells needed, aligns the resulting block inside the padding,
 * and turns each child's index into a column and row. It reads its own rectangle but writes only
 * to the children.
 */
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ComponentCast.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI {

namespace {

// Hierarchy order is kept, and it decides which cell a child gets. Inactive children, those being
// destroyed and those without a RectTransform take no cell.
std::vector<RectTransform*> ActiveChildren(const Transform* parent) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        SceneObject* child = parent->GetChild(i)->sceneObject();
        if (!child->activeSelf() || child->isDestroying())
            continue;
        if (RectTransform* rect = detail::Find<RectTransform>(child))
            children.push_back(rect);
    }
    return children;
}

// Division rounded up, for a of 0 or more and b of at least 1: 7 children in 3 columns give (7 +
// 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

// Both results are at least 1 in each branch, even with no children, because callers divide by
// them.
void GridLayoutGroup::CellCounts(int count, Vector2 size, int& columns, int& rows) const {
    columns = 1;
    rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        rows = count > 0 ? CeilDiv(count, columns) : 1;
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = count > 0 ? CeilDiv(count, rows) : 1;
    } else {
        const float stepX = m_cellSize.x + m_spacing.x;
        const float stepY = m_cellSize.y + m_spacing.y;
        // One spacing is added because n cells have only n - 1 gaps: a width of 320 with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3 columns. The 0.001 keeps rounding from losing a
        // column that fits exactly. A step of zero or less leaves the count at 1 and avoids the
        // division.
        if (stepX > 0.0f)
            columns =
                std::max(1, static_cast<int>(std::floor(
                                (size.x - m_padding.left - m_padding.right + m_spacing.x + 0.001f) / stepX)));
        if (stepY > 0.0f)
            rows =
                std::max(1, static_cast<int>(std::floor(
                                (size.y - m_padding.top - m_padding.bottom + m_spacing.y + 0.001f) / stepY)));
    }
}

Vector2 GridLayoutGroup::preferredSize() const {
    const auto count = static_cast<int>(ActiveChildren(transform()).size());
    const RectTransform* own = GetComponent<RectTransform>();
    int columns = 1;
    int rows = 1;
    CellCounts(count, own != nullptr ? own->rect().size() : Vector2::zero(), columns, rows);
    // The count along the second axis came from the current size, not from the children, so it is
    // replaced: 7 children in 3 columns prefer 3 rows whatever the present height.
    if (m_constraint == Constraint::Flexible) {
        // A free grid keeps its column count when filling rows, and its row count otherwise.
        if (m_startAxis == Axis::Horizontal)
            rows = count > 0 ? CeilDiv(count, columns) : 1;
        else
            columns = count > 0 ? CeilDiv(count, rows) : 1;
    }
    return {m_padding.left + m_padding.right + static_cast<float>(columns) * m_cellSize.x +
                static_cast<float>(std::max(0, columns - 1)) * m_spacing.x,
            m_padding.top + m_padding.bottom + static_cast<float>(rows) * m_cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * m_spacing.y};
}

void GridLayoutGroup::SetLayout() {
    RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr)
        return;
    const std::vector<RectTransform*> children = ActiveChildren(transform());
    const auto count = static_cast<int>(children.size());
    if (count == 0)
        return;
    const Rect area = own->rect();
    int columns = 1;
    int rows = 1;
    CellCounts(count, area.size(), columns, rows);

    const bool horizontalFirst = m_startAxis == Axis::Horizontal;
    const int perMainAxis = horizontalFirst ? columns : rows;
    // Alignment should not count cells left empty, so the counts are trimmed: 4 children filling a
    // 3 by 5 grid by rows use 3 columns and 2 rows.
    const int usedColumns =
        horizontalFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perMainAxis));
    const int usedRows =
        horizontalFirst ? std::clamp(rows, 1, CeilDiv(count, perMainAxis)) : std::clamp(rows, 1, count);

    const Vector2 required{
        static_cast<float>(usedColumns) * m_cellSize.x + static_cast<float>(usedColumns - 1) * m_spacing.x,
        static_cast<float>(usedRows) * m_cellSize.y + static_cast<float>(usedRows - 1) * m_spacing.y};
    // The anchor's number is read as three per row, left to right and top to bottom: 5 gives
    // alignX 1 and alignY 0.5.
    const int anchor = static_cast<int>(m_alignment);
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;
    // Offsets from the rectangle's top-left corner, x to the right and y downwards.
    const float startX =
        m_padding.left + (area.width - required.x - m_padding.left - m_padding.right) * alignX;
    // The alignment factor scales the space left over. If the grid is larger than the padded area
    // that space is negative, and a factor of 0.5 lets it stick out equally on both sides.
    const float startY =
        m_padding.top + (area.height - required.y - m_padding.top - m_padding.bottom) * alignY;

    const bool fromRight = m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight;
    const bool fromBottom = m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 columns filled by rows, child 4 lands in column 1, row 1.
        int column = horizontalFirst ? i % perMainAxis : i / perMainAxis;
        int row = horizontalFirst ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used columns: of 3, column 0 becomes 2.
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        const float x = startX + (m_cellSize.x + m_spacing.x) * static_cast<float>(column);
        const float y = startY + (m_cellSize.y + m_spacing.y) * static_cast<float>(row);
        RectTransform* child = children[static_cast<std::size_t>(i)];
        // With both anchors on the parent's top-left corner, sizeDelta is the child's full size
        // and anchoredPosition is measured from that corner.
        child->anchorMin({0.0f, 1.0f});
        child->anchorMax({0.0f, 1.0f});
        child->sizeDelta(m_cellSize);
        const Vector2 pivot = child->pivot();
        // The position is that of the pivot, and y points up here: a 100 x 100 cell at x = 110, y
        // = 0 with a centred pivot goes to (160, -50).
        child->anchoredPosition({x + m_cellSize.x * pivot.x, -y - m_cellSize.y * (1.0f - pivot.y)});
    }
}

} // namespace Engine::UI
