#pragma once
// The next swipe of a fewest-moves solution from a board, by the solver and
// the real rules. `From` answers for a board a LevelRunner holds; a
// HintSearch answers for the game's own board without touching it: on a
// thread of its own it loads the same level into a world of its own, plays
// the swipes the game has played since the level's start, checks that they
// made the board the game shows, and searches from there. The frame goes on
// meanwhile; the game asks whether the answer is in.
//
// The browser build has no threads for the search; there Available() is
// false and every answer says so.
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class LevelRunner;

class HintSearch {
  public:
    struct Answer {
        enum class Kind {
            Move,        // `swipe` is the next swipe of a fewest-moves solution
            Won,         // nothing is left to play
            NoWayLeft,   // lost, or no win within the moves looked ahead
            Unavailable, // no answer could be trusted: `reason` says why
        };
        Kind kind = Kind::Unavailable;
        char swipe = 0;     // U R D L
        int movesLeft = 0;  // counted moves to the win, the next one among them
        std::string swipes; // the whole solution from the board
        std::string reason;
    };
    struct Options {
        int movesAhead = 30; // counted moves beyond the board's own searched at most
        int workers = 0;     // the solver's threads; 0: one per CPU it may use
    };

    // What the game hands a search: the level as it loaded it, the swipes it
    // has played since and the board they made (BoardState::Key).
    struct Request {
        EngineOptions engine;
        std::string scene;
        // The scene's document from the game's content: a level the game
        // built in memory is built the same way in the search's world.
        std::shared_ptr<const nlohmann::json> document;
        std::string swipes;
        std::string boardKey;
        Options options;
    };

    explicit HintSearch(Request request);
    // Waits for the search's thread: a search is short, and its world must
    // not outlive the process's services.
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // The answer once the search has it; never waits.
    std::optional<Answer> Poll();
    // Waits for the answer (scripts and tests, which have no frames to keep).
    Answer Wait();

    // The answer for the board `run` holds at rest. Its solution is played
    // out on that board before it is given, so `run` is left past it.
    static Answer From(LevelRunner& run, const Options& options);
    static bool Available();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
