#pragma once
// Whether the player can see every hole, saw, spike, door, key and button
// from the level camera: the game draws the level in a window (under a
// virtual X server), once as it is and once without each element, and the
// pixels that change are the element's own. They are held against the
// pixels the same element changes on the board with its walls and bricks
// taken away, where nothing can stand in front of it.
#include "levelgen/LevelDraft.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LevelSight {
  public:
    struct Options {
        std::string kerf;                                                 // the game binary
        std::vector<std::pair<int, int>> sizes{{540, 960}, {1080, 1920}}; // window sizes to look at
        int frame = 90;        // the bricks have landed and the camera has settled
        double minShare = 0.7; // of its unhidden pixels, what an element must show
        int threads = 4;       // windows drawn at once
    };

    struct Element {
        std::string what; // "the hole at (3, 5)"
        LevelDraft without;
    };

    struct Verdict {
        std::string what;
        std::string size; // "540x960"
        double share = 0; // of its unhidden pixels, the part it shows
    };

    explicit LevelSight(Options options);
    ~LevelSight();
    LevelSight(const LevelSight&) = delete;
    LevelSight& operator=(const LevelSight&) = delete;

    // Every element of the board, each with the board it is taken out of.
    static std::vector<Element> Elements(const LevelDraft& draft);
    // The board with its walls and bricks taken away.
    static LevelDraft Bare(const LevelDraft& draft);

    // Each element at each size with the share of its pixels it shows;
    // nothing when a window could not be drawn (the reason in `why`).
    std::optional<std::vector<Verdict>> Look(const LevelDraft& draft, std::string& why);
    // The verdicts below the least share, one line each.
    std::vector<std::string> Hidden(const std::vector<Verdict>& verdicts) const;

  private:
    // Draws each board at one size; false when a window could not be drawn.
    bool Draw(const std::vector<LevelDraft>& boards, std::pair<int, int> size,
              std::vector<std::filesystem::path>& shots, std::string& why);

    Options options_;
    std::filesystem::path scratch_;
    int drawn_ = 0;
};
