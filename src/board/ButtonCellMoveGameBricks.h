#pragma once
// A button that pushes every ordinary brick one way, like a swipe that
// costs no turn.
#include "board/Brick.h"
#include "board/CustomCell.h"

class ButtonCellMoveGameBricks : public CustomCell {
  public:
    Brick::Direction direction = Brick::Direction::Up;

    template <class V> void RuleState(V& v) { CustomCell::RuleState(v), v.Content(direction); }

    bool SetPressState(bool state) override;
    void Fields(FieldVisitor& v) override;
};
