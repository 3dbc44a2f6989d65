#pragma once
// The boards a level was at before each counted move, so that the player can
// step back: one step gives the board as it was before the last counted
// swipe, with every brick, joint, spike, door, key, button and group and the
// move counter, as if that swipe had never been made. A restart keeps the
// steps and adds the board it left, so undo brings it back; a finished or
// another level starts with none.
//
// The play controller records a board at rest before it plays each swipe and
// keeps it when the swipe counted; an undo asked while bricks move waits for
// rest. Whether a mode offers undo at all is the level manager's to say
// (`offered`); while it is off nothing is recorded.
#include "board/BoardSnapshot.h"
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class World;

class UndoHistory : public WorldSystem {
  public:
    explicit UndoHistory(World& world);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    static UndoHistory& Of(World& world);

    // Set by the level manager: whether the mode being played offers undo
    // (not where turns or time are counted, nor in the challenges).
    std::function<bool()> offered;
    bool Offered() const { return offered && offered(); }
    // Told after a step back, once the board is the earlier one.
    Event<> onUndone;

    // Steps back that can be taken now: none once the level is over.
    int Steps() const;
    // Asks for one step back, taken at the board's next rest; false (and
    // nothing asked) when there is none to take.
    bool Request();
    bool Pending() const { return pending_ > 0; }

    // ---- The play controller's side ----------------------------------------
    void LevelStarted();
    // At rest, right before a swipe is played, and right after.
    void BeforeSwipe();
    void AfterSwipe();
    // At rest, with a step back asked for: takes it.
    void StepBack();

    // The level manager's side: the level is about to be loaded again.
    void KeepBeforeRestart();

  private:
    BoardSnapshot* Snapshot();
    bool LevelOver() const;

    World& world_;
    // A board and the swipes played since the level's start that make it
    // (what a hint searched beside the game replays).
    struct Step {
        std::string board;
        std::string swipes;
    };
    std::optional<Step> TakeStep(std::string& error);

    std::unique_ptr<BoardSnapshot> snapshot_; // for the level now played; made at its first use
    std::vector<Step> steps_;
    std::optional<Step> beforeSwipe_;
    int movesBeforeSwipe_ = 0;
    std::optional<Step> beforeRestart_;
    std::string restartedScene_;
    int pending_ = 0;
};
