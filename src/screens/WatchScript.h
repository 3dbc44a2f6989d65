#pragma once
// The dump's "watch" field for `kerf script`: null, or while a solution
// plays on the board which one ("best" or "own"), its swipes and how many
// have been played.
class WatchScript {
  public:
    static void Register();
};
