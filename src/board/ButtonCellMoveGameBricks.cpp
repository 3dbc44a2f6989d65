/*
 * Turns a fresh press into one push of the board's bricks along this button's direction; a
 * repeated press or a release pushes nothing.
 */
#include "board/ButtonCellMoveGameBricks.h"

#include "board/Board.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"

bool ButtonCellMoveGameBricks::SetPressState(bool state) {
    const bool changed = CustomCell::SetPressState(state);
    if (changed && isPressed) world().System<Board>().MoveBricks(direction, false);
    return changed;
}

void ButtonCellMoveGameBricks::Fields(FieldVisitor& v) {
    v.Field("direction", direction);
}
