/*
 * Works out a column count from the constraint, derives the rows from it, and places the whole
 * grid as one block inside the margins before giving each child its cell.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint, kConstraintNames);
    v.Field("constraintCount", constraintCount);
    v.Field("fitHeight", fitHeight);
}

void GridLayoutGroup::FitHeight(float blockHeight) {
    RectTransform* rt = gameObject().Get<RectTransform>();
    if (!rt) return;
    // The width stays as it is, so the column count of a flexible grid is not disturbed.
    rt->SetSize({rt->Rect().width, blockHeight + paddingTop + paddingBottom});
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    const int n = std::max(1, childCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        return std::max(1, constraintCount);
    case Constraint::FixedRowCount:
        // Rounds up: 7 children in 3 rows take (7 + 3 - 1) / 3 = 3 columns.
        return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    case Constraint::Flexible:
    default: {
        // The last column has no gap after it, so one spacing is added to the width: 320 with
        // cells of 100 and gaps of 10 fits 330 / 110 = 3.
        const float width = InnerRect().width;
        const int fit = cellSize.x + spacing.x > 0
                            ? static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x)))
                            : 1;
        return std::clamp(fit, 1, n);
    }
    }
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const int columns = ColumnCount(n);
    const int rows = (n + columns - 1) / columns;
    // A fixed count may exceed the children; only filled columns count towards the block's width,
    // so alignment ignores empty ones.
    const int usedColumns = std::min(columns, n);
    const Vec2 block(cellSize.x * usedColumns + spacing.x * (usedColumns - 1),
                     cellSize.y * rows + spacing.y * (rows - 1));
    // Must precede InnerRect below, which has to see the new height.
    if (fitHeight) FitHeight(block.y);
    const Vec2 origin = BlockOrigin(InnerRect(), block);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        const float x = origin.x + col * (cellSize.x + spacing.x);
        // y points up, so row 0 sits one cell below the block's top.
        const float y = origin.y + block.y - (row + 1) * cellSize.y - row * spacing.y;
        children[static_cast<std::size_t>(i)]->PlaceInParent({x, y, cellSize.x, cellSize.y});
    }
}
