#pragma once
// Explores every board a level can reach in the quick model and measures
// it: the fewest counted swipes to win, how many boards the real solver will
// have to play before it proves that, how many boards are dead ends, and how
// likely a player swiping at random is to stumble on a win. The generator
// ranks candidates by these figures.
#include "levelgen/GridModel.h"

#include <string>

class ModelSolver {
  public:
    struct Options {
        int maxMoves = 40;
        int maxStates = 40000;
        // Boards further than this many swipes from the start are not
        // expanded: a generator asking for short levels need not map the rest.
        int maxDepth = 1 << 20;
    };

    struct Result {
        bool solvable = false;
        bool exhausted = false; // more boards than maxStates: figures below are partial
        int optimum = 0;
        std::string swipes;
        int statesWithinOptimum = 0; // boards no further than the optimum
        int reachable = 0;
        double deadShare = 0;       // expanded boards from which the level can no longer be won
        double randomWin = 0;       // chance that random swipes win within optimum + 2 swipes
        int optimalFirstSwipes = 0; // first swipes that begin a shortest solution
    };

    static Result Solve(const GridModel& model, const Options& options);
};
