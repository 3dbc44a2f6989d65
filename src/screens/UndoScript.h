#pragma once
// What `kerf script` can do with undo: `undo` presses the in-level control
// (and waits for the board to be put back), and the dump's "undo" field says
// how many steps back are left.
class UndoScript {
  public:
    static void Register();
};
