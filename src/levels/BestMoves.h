#pragma once
// The fewest moves each Classic level was finished in, kept under
// "bestmoves" as a JSON object of level number to {"moves", "optimum"}. The
// level's optimum is kept beside the moves so that the level select can mark
// a level solved at its best without reading every level file. Beside it,
// "bestswipes" keeps the swipes of that finish (level number to a string of
// U R D L), for the player to watch them again.
#include <cstddef>
#include <optional>
#include <string>

class Prefs;

class BestMoves {
  public:
    struct Entry {
        int moves = 0;
        int optimum = -1; // -1: the level file proved none
    };

    static constexpr const char* kKey = "bestmoves";
    static constexpr const char* kSwipesKey = "bestswipes";
    // Longer swipe strings are not kept: no finish that long is worth watching.
    static constexpr std::size_t kMaxSwipes = 1000;

    // A finish in fewer moves than the one kept replaces it, with its
    // swipes; the optimum is always the latest level file's. A level kept
    // without swipes (a save from before they were kept) takes the next
    // finish's, however many moves it took.
    static void Record(Prefs& prefs, int level, int moves, int optimum, const std::string& swipes = "");
    static std::optional<Entry> Of(Prefs& prefs, int level);
    static std::optional<std::string> SwipesOf(Prefs& prefs, int level);
    static bool SolvedAtOptimum(Prefs& prefs, int level);
};
