#pragma once
// A button that moves one brick group along the group's own directions.
#include "board/CustomCell.h"

class ButtonCellMoveGroup : public CustomCell {
  public:
    int groupID = 1;

    bool SetPressState(bool state) override;
    void Fields(FieldVisitor& v) override;
};
