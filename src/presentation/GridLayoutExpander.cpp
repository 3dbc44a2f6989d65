/*
 * Works out one factor from the fixed column or row count and applies it to both sides of the
 * cell. It runs only when called, so a change of size needs another call.
 */
#include "presentation/GridLayoutExpander.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

void GridLayoutExpander::Fields(FieldVisitor& v) {
    v.Field("gridLayout", gridLayout);
}

void GridLayoutExpander::RecalculateGridLayout() {
    GridLayoutGroup* grid = gridLayout.get();
    const RectTransform* own = gameObject().Get<RectTransform>();
    if (!grid || !own) return;
    const Vec2 cell = grid->cellSize;
    const Vec2 size = own->Size();
    const int n = grid->constraintCount;
    // Stays 1, leaving the cells alone, for other constraints, a count of 0 or a cell side of 0,
    // which would be divided by. Four columns of 100 with spacing 10 in a width of 500, without
    // padding, give 470 / 4 / 100 = 1.175.
    float f = 1;
    if (n > 0 && grid->constraint == GridLayoutGroup::Constraint::FixedColumnCount && cell.x > 0)
        f = (size.x - grid->paddingLeft - grid->paddingRight - grid->spacing.x * static_cast<float>(n - 1)) /
            static_cast<float>(n) / cell.x;
    else if (n > 0 && grid->constraint == GridLayoutGroup::Constraint::FixedRowCount && cell.y > 0)
        f = (size.y - grid->paddingTop - grid->paddingBottom - grid->spacing.y * static_cast<float>(n - 1)) /
            static_cast<float>(n) / cell.y;
    grid->cellSize = cell * f;
}
