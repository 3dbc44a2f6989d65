/*
 * Moves the button's group once per press; a release also counts as a change, so isPressed is
 * tested as well.
 */
#include "board/ButtonCellMoveGroup.h"

#include "board/Board.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"

bool ButtonCellMoveGroup::SetPressState(bool state) {
    const bool changed = CustomCell::SetPressState(state);
    if (changed && isPressed) world().System<Board>().MoveGroup(groupID);
    return changed;
}

void ButtonCellMoveGroup::Fields(FieldVisitor& v) {
    v.Field("groupID", groupID);
}
