/*
 * Asks the board to move its group when the button becomes pressed; a release or a repeated press
 * moves nothing.
 */
#include "board/ButtonCellMoveGroup.h"

#include "board/Brick.h"
#include "platform/core/FieldVisitor.h"

bool ButtonCellMoveGroup::SetPressState(bool state) {
    const bool changed = CustomCell::SetPressState(state);
    if (changed && isPressed) Brick::MoveGroup(groupID);
    return changed;
}

void ButtonCellMoveGroup::Fields(FieldVisitor& v) {
    v.Field("groupID", groupID);
}
