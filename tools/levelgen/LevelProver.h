#pragma once
// Proves a draft with the game's solver: writes it to a scratch file, asks
// `kerf solve` for the fewest swipes and keeps that optimum and solution on
// the draft. What the quick model thought does not count here.
#include "levelgen/LevelDraft.h"
#include "tools/levelgen/RealSolver.h"

#include <filesystem>
#include <string>

class LevelProver {
  public:
    explicit LevelProver(RealSolver solver);
    ~LevelProver();
    LevelProver(const LevelProver&) = delete;
    LevelProver& operator=(const LevelProver&) = delete;

    // True when the solver finds a solution within maxMoves; the draft then
    // carries the proved optimum and solution.
    bool Prove(LevelDraft& draft, int maxMoves, std::string& why);
    const RealSolver& Solver() const { return solver_; }

  private:
    RealSolver solver_;
    std::filesystem::path scratch_;
    int written_ = 0;
};
