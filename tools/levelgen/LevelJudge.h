#pragma once
// Measures a level with the game's own board: maps its boards with
// `kerf solve --graph`, proves the optimum, reads the depth figures off the
// graph, and takes each kind of element away in turn to see whether the
// level changes. What it finds is written into the level as "measures",
// where DepthRules and the shipped-level check read it.
#include "levelgen/LevelDraft.h"
#include "levelgen/LevelFigures.h"
#include "tools/levelgen/RealSolver.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LevelJudge {
  public:
    struct Options {
        int workers = 4;       // solver worker processes per exploration
        int maxStates = 20000; // boards expanded per exploration: the deep levels' whole graph
        int maxMoves = 40;
    };
    struct Setting {
        int limit = 0;          // counted swipes a pattern may take; 0: the optimum + 2
        bool turnLimit = false; // the limit is the pack's turn limit of the optimum
        bool first = false;     // the first level of its chapter
        std::string teaches;    // what the level's chapter brings in, when this is its first level
    };

    LevelJudge(RealSolver solver, Options options);
    ~LevelJudge();
    LevelJudge(const LevelJudge&) = delete;
    LevelJudge& operator=(const LevelJudge&) = delete;

    // True when the real board solves the level; the draft then carries the
    // proved optimum, the solver's solution and the measures.
    bool Measure(LevelDraft& draft, const Setting& setting, std::string& why);

  private:
    std::optional<RealSolver::Exploration> Explore(const LevelDraft& draft, int maxMoves, std::string& why);

    RealSolver solver_;
    Options options_;
    std::filesystem::path scratch_;
    int written_ = 0;
};
