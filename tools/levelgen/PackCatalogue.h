#pragma once
// The shipped packs: one folder per game mode under content/levels/, its
// level files in file-name order, and the rules that turn a level's proved
// optimum into the number its mode's list carries (goal, turn limit or
// seconds).
#include "levelgen/LevelDraft.h"

#include <string>
#include <vector>

class PackCatalogue {
  public:
    enum class Number { None, Goal, TurnLimit, Seconds };

    // One game mode's pack and the LevelManager list it fills.
    struct Mode {
        const char* name; // the game mode
        // The LevelManager field naming the scenes: a list of names, or, when the
        // mode has numbers and no `numbers` field, records {"level", "swipes"}.
        const char* list;
        Number number;       // what the records' "swipes" hold
        const char* numbers; // records {"swipes"} apart from the scenes, when the list is of names
        const char* folder;  // its levels' folder under content/levels/
    };

    struct Level {
        std::string path;
        LevelDraft draft;
    };

    struct Pack {
        const Mode* mode = nullptr;
        std::vector<Level> levels;
    };

    static const std::vector<Mode>& Modes();
    static const Mode* FindMode(const std::string& name);

    // Every pack folder that exists; false with a reason when a file cannot be read.
    static bool Read(const std::string& contentDir, std::vector<Pack>& packs, std::string& error);
    static bool ReadPack(const std::string& contentDir, const Mode& mode, Pack& pack, std::string& error);

    static int NumberFor(Number number, int optimum);
};
