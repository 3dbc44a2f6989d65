#pragma once
// Plays one level headless through the real game: loads its scene (from a
// level file or by scene name), lets it start, hands swipes to the play
// controller as a touch would, and runs frames until the board rests. The
// simulator and the solver both drive levels through it, so they agree.
#include "board/Brick.h"
#include "platform/core/ContentError.h"

#include <optional>
#include <string>
#include <vector>

class Board;
class BrickCutGame;
class Engine;

class LevelRunner {
  public:
    enum class Status { Playing, Complete, Failed, Timeout };
    enum class LoadResult { Loaded, NotFound, BadLevel };

    explicit LevelRunner(Engine& engine);
    ~LevelRunner();
    LevelRunner(const LevelRunner&) = delete;
    LevelRunner& operator=(const LevelRunner&) = delete;

    // `level` is a level file path, a scene name or a level code. The levels
    // under the content folder are made loadable by name as well.
    LoadResult Load(const std::string& level, ContentErrors& errors);

    // Runs frames until the board accepts moves (after the drop-in when the
    // level animates); false when `maxFrames` ran out first.
    bool RunUntilStarted(int maxFrames);

    // As a swipe on the screen: queued by the play controller and played
    // when the board rests.
    void Swipe(Brick::Direction direction);
    // The same swipe put straight into the controller's queue, as the
    // swipe detector's would be, with nothing told of it.
    void QueueSwipe(Brick::Direction direction);
    // The move the input sequence would make from the queue in the physics
    // step where the board came to rest, made at the end of that frame.
    void PlayQueuedMove(Brick::Direction direction);

    // Runs frames until nothing is queued and no brick travels or drops, or
    // until the level has failed (a failed board freezes and never rests);
    // false when `maxFrames` ran out first.
    bool RunUntilRest(int maxFrames);
    // Runs on past rest until the level's outcome is settled: no failure
    // check of the level manager is left to speak and, with no more swipes
    // to come, no countdown is left to run out. False when `maxFrames` ran out.
    bool RunUntilSettled(int maxFrames);
    bool AtRest() const;
    // One more frame, counted like the others.
    void RunFrame();

    // A board put back from a snapshot is playing again: finishes and
    // failures counted so far belong to the board it replaced.
    void ForgetOutcome();
    // The outcome so far; `timedOut` is what the last run returned.
    Status CurrentStatus(bool timedOut) const;
    int Frames() const { return frames_; }
    Engine& engine() const { return engine_; }
    // What Load was given: another runner loads the same level from it.
    const std::string& Level() const { return level_; }
    Board& board() const;
    BrickCutGame* Game() const { return game_; }

    static const char* StatusName(Status status);
    static bool ParseSwipes(const std::string& text, std::string& error, std::vector<Brick::Direction>& out);
    static char SwipeLetter(Brick::Direction direction);
    // The direction a swipe letter (U R D L) names.
    static std::optional<Brick::Direction> DirectionOf(char letter);

  private:
    bool HasFailed() const;
    bool HasCompleted() const;

    Engine& engine_;
    BrickCutGame* game_ = nullptr;
    std::string level_;
    int frames_ = 0;
    // Finishes and failures the board has announced since the level was
    // loaded or its outcome last forgotten.
    int finished_ = 0;
    int failed_ = 0;
};
