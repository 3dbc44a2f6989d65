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
//    level cannot be won without what it teaches;
//  - the drop-the-most habit loses: it wins under 5 %, and some step of the
//    solution offers a swipe that drops the most and leaves the shortest way
//    (where the board starts with more than one piece: with one, dropping
//    the most is only taking the win when it shows);
//  - one idea: at most two shortest solutions, and the solution rests a
//    brick on another that later moves or drops (where the board starts
//    with more than one piece: a lone brick has nothing to rest on);
//  - no clean-up tours: at most two counted swipes of the solution with one
//    figure left (a board of one figure is a maze, not a clean-up);
//  - tension (past the first chapters): some step of the solution where a
//    wrong swipe loses the level or costs three swipes or more, and never a
//    first swipe that loses.
// The one-swipe lessons that open Classic are held to the real decisions,
// the reachable boards and the elements only.
#include "levelgen/LevelFigures.h"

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
    static constexpr double kMaxGreedyWin = 0.05;
    static constexpr int kMaxOptimalSolutions = 2;
    static constexpr int kMaxLonelySwipes = 2;
    static constexpr int kTenseCost = 3; // extra swipes a wrong swipe must cost somewhere on the way
    // How much easier than the one before a level may be where the curve
    // must not dip: the figure is finer than a person's sense of it.
    static constexpr double kDipBand = 0.05;

    struct Place {
        bool lesson = false;       // a one-swipe lesson that opens Classic
        bool chapterFirst = false; // the first level of its chapter
        bool tense = true;         // past Classic's first two chapters: a wrong swipe must hurt
    };

    // What breaks the rules, one line each; empty when the level passes.
    // `measures` is what LevelJudge recorded; `solution` the shipped one.
    static std::vector<std::string> Broken(const nlohmann::json& measures, const std::string& solution,
                                           int optimum, const Place& place);
    static int DecisionsNeeded(int optimum);
    // The rules on how a habit or a slip fares: greedy play, shortest
    // solutions, a brick held up, clean-up tours, wrong swipes.
    static std::vector<std::string> BrokenHabits(const LevelFigures& figures, const Place& place);

    // Pack rules on the levels in play order: a solution used twice (also
    // turned or mirrored), and, where `opens` is given (Classic), a level
    // easier than the one before that opens no chapter. A lesson's solution
    // is given empty: the lessons are spared the first rule.
    static std::vector<std::string> BrokenInPack(const std::vector<std::string>& solutions,
                                                 const std::vector<double>& difficulty,
                                                 const std::vector<bool>& opens);
    // A challenge must be at least as hard as the median of the levels just before it.
    static double Median(std::vector<double> values);
};
