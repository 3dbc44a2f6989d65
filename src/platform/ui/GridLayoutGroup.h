#pragma once
// Lays its children out in a grid of equal cells, row by row from the upper
// left, with a fixed column count, a fixed row count, or as many columns as
// fit (flexible).
#include "platform/ui/LayoutGroup.h"

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    static constexpr const char* kConstraintNames[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    // Sizes its own height to hold its rows (the content of a scroll view);
    // the pivot says which edge stays put.
    bool fitHeight = false;

    // Columns used for `childCount` children in the current rectangle.
    int ColumnCount(int childCount) const;
    void ApplyLayout() override;
    void Fields(FieldVisitor& v) override;

  private:
    void FitHeight(float blockHeight);
};
