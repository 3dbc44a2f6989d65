#include "board/ButtonCellMoveGameBricks.h"

#include "platform/core/FieldVisitor.h"

bool ButtonCellMoveGameBricks::SetPressState(bool state) {
    const bool changed = CustomCell::SetPressState(state);
    if (changed && isPressed) Brick::MoveBricks(direction, false);
    return changed;
}

void ButtonCellMoveGameBricks::Fields(FieldVisitor& v) {
    v.Field("direction", direction);
}
