#pragma once
// What kind of board to draw and which to keep. Every count is a range
// ("2-4" or "3"); the same keys are read from the command line
// (--holes 2-3) and from a recipe's "generate" object ("holes": "2-3").
#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class GenParams {
  public:
    struct Range {
        int lo = 0, hi = 0;
        bool Contains(int v) const { return v >= lo && v <= hi; }
    };

    // Board.
    Range width{7, 7}, height{7, 7};
    Range walls{0, 4}, holes{1, 1};
    Range wallSize{1, 1}, holeSize{1, 1}; // cells per wall piece and per pit of joined holes
    Range bricks{1, 1};                   // loose single bricks
    Range figures{0, 0};                  // joined figures of ordinary bricks
    Range figureSize{2, 3};
    Range saws{0, 0}, doors{0, 0}, spikes{0, 0}, buttons{0, 0};
    Range groups{0, 0}, groupSize{1, 3}, groupSequence{1, 2};
    bool animate = false;
    // How walls are laid out: "scatter" (pieces anywhere), or composed:
    // "corridor", "pockets", "room", "frame" (mirror-symmetric), "best" (a
    // mutation of a layout that made good levels), "mixed" (any of these).
    // Composed layouts take the place of some scattered walls.
    std::string layout = "scatter";
    // A board to start from instead of an empty one (a picture, say); the
    // counts then say what is added to it. Its size wins over width and height.
    nlohmann::json base;

    // What to keep.
    Range optimum{2, 5};
    int maxStates = 400;     // boards within the optimum: what the real solver must play
    double maxRandomWin = 1; // a random player's chance of winning within optimum + 2 swipes
    int maxOptimalFirst = 4; // first swipes that start a shortest solution
    std::vector<std::string>
        require; // element kinds that must matter: walls saws doors spikes buttons groups
    // Depth rules (DepthRules): a chapter's first level may be won more
    // often by random play, and must not be winnable without what it teaches.
    bool first = false;
    std::string teaches;      // saws doors spikes buttons groups, or empty
    bool turnLimit = false;   // patterns get the turn limit instead of optimum + 2
    bool tense = true;        // a wrong swipe must hurt somewhere (off in Classic's first chapters)
    bool depth = true;        // hold candidates to the depth rules at all
    double minDifficulty = 0; // real difficulty at least this (a challenge against the levels it follows)
    // Solutions the catalogue already uses (LevelFigures::Canonical): a
    // candidate solved the same way, also turned or mirrored, is not kept.
    std::set<std::string> usedSolutions;

    // Search.
    std::uint64_t seed = 1;
    int count = 1;
    int attempts = 20000;

    // Reads one "--key value" pair; false with a reason for an unknown key or bad value.
    bool Set(const std::string& key, const std::string& value, std::string& error);
    // Reads every member of a recipe's "generate" object.
    bool Read(const nlohmann::json& object, std::string& error);
    // The keys, for the usage text.
    static std::string Keys();

  private:
    static bool ParseRange(const std::string& text, Range& out);
};
