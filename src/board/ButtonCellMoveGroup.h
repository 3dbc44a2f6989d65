#pragma once
// A button that moves one brick group along the group's own directions.
#include "board/CustomCell.h"

class ButtonCellMoveGroup : public CustomCell {
  public:
    int groupID = 1;

    template <class V> void RuleState(V& v) { CustomCell::RuleState(v), v.Content(groupID); }

    bool SetPressState(bool state) override;
    void Fields(FieldVisitor& v) override;
};
