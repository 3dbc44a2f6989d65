#pragma once
// Lays its children out left to right at their own widths with `spacing`
// between them; the row is aligned inside the margins, and each child is
// aligned (or stretched, with controlChildHeight) vertically.
#include "platform/ui/LayoutGroup.h"

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool controlChildHeight = false;

    void ApplyLayout() override;
    void Fields(FieldVisitor& v) override;
};
