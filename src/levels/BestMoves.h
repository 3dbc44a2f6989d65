#pragma once
// The fewest moves each Classic level was finished in, kept under
// "bestmoves" as a JSON object of level number to {"moves", "optimum"}. The
// level's optimum is kept beside the moves so that the level select can mark
// a level solved at its best without reading every level file.
#include <optional>

class Prefs;

class BestMoves {
  public:
    struct Entry {
        int moves = 0;
        int optimum = -1; // -1: the level file proved none
    };

    static constexpr const char* kKey = "bestmoves";

    // A finish in fewer moves than the one kept replaces it; the optimum is
    // always the latest level file's.
    static void Record(Prefs& prefs, int level, int moves, int optimum);
    static std::optional<Entry> Of(Prefs& prefs, int level);
    static bool SolvedAtOptimum(Prefs& prefs, int level);
};
