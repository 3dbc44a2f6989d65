#pragma once
// Scales a grid's cells, keeping their shape, so a fixed number of columns
// (or rows) fills its rectangle on any screen.
#include "platform/core/Behaviour.h"

class GridLayoutGroup;

class GridLayoutExpander : public Behaviour {
  public:
    Ref<GridLayoutGroup> gridLayout;

    void Fields(FieldVisitor& v) override;
    void RecalculateGridLayout();
};
