#pragma once
// The rules every level the packs keep must meet, on the figures the real
// board measured (LevelFigures and what LevelJudge records beside them):
//  - no pattern wins: no circle or zigzag wins within the limit, and the
//    solution is not one pure rotation;
//  - random play loses: uniform random swipes win under 5 %, random
//    board-changing swipes under 15 % (30 % on a chapter's first level);
//  - real decisions: at least three in four steps of the solution offer
//    another swipe to a new board, and four boards per optimal swipe exist;
//  - every element matters, a saw cuts a figure, and a chapter's first
//    level cannot be won without what it teaches.
// The one-swipe lessons that open Classic are held to the last two only.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class DepthRules {
  public:
    static constexpr double kMaxRandomWin = 0.05;
    static constexpr double kMaxChangingWin = 0.15;
    static constexpr double kMaxChangingWinFirst = 0.30;
    static constexpr double kDecisionsPerSwipe = 0.75;
    static constexpr int kBoardsPerSwipe = 4;
    static constexpr int kSolutionWindow = 10; // levels apart within which solutions must differ
    static constexpr int kMaxPlateau = 3;      // levels in a row within 10 % of each other
    static constexpr double kPlateauBand = 0.10;

    struct Place {
        bool lesson = false;       // a one-swipe lesson that opens Classic
        bool chapterFirst = false; // the first level of its chapter
    };

    // What breaks the rules, one line each; empty when the level passes.
    // `measures` is what LevelJudge recorded; `solution` the shipped one.
    static std::vector<std::string> Broken(const nlohmann::json& measures, const std::string& solution,
                                           int optimum, const Place& place);
    static int DecisionsNeeded(int optimum);

    // Pack rules on the levels in play order: solutions shared within the
    // window (also turned or mirrored) and long plateaus of difficulty. A
    // lesson's solution is given empty: the lessons are spared that rule.
    static std::vector<std::string> BrokenInPack(const std::vector<std::string>& solutions,
                                                 const std::vector<double>& difficulty);
    // A challenge must be at least as hard as the median of the levels just before it.
    static double Median(std::vector<double> values);
};
