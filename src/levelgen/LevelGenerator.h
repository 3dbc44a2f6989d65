#pragma once
// Draws candidate boards, measures each in the quick model and keeps those
// that fit the parameters: solvable with an optimum in range, a state space
// the real solver can afford, not won by swiping at random, and every
// required element actually mattering (taking it away changes the level).
#include "board/LevelFile.h"
#include "levelgen/GenParams.h"
#include "levelgen/LevelDraft.h"
#include "levelgen/ModelSolver.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class LevelGenerator {
  public:
    struct Candidate {
        LevelDraft draft;
        ModelSolver::Result model;
        double difficulty = 0; // the model's real difficulty: boards within the optimum x decisions
    };

    explicit LevelGenerator(const GenParams& params) : params_(params) {}

    // Every distinct candidate found within the attempts, easiest first.
    std::vector<Candidate> Generate(std::ostream& log) const;
    // Positions of `count` of `n` candidates spread evenly over their
    // difficulty, easiest first, followed by all the others as stand-ins.
    static std::vector<std::size_t> SpreadOrder(std::size_t n, int count);

    // The quick model's figures for a board; nothing when the board is refused.
    static std::optional<ModelSolver::Result> Measure(const LevelDraft& draft, int maxStates = 40000,
                                                      int maxDepth = 1 << 20);
    // One number to order levels by: the optimum, raised by dead ends and
    // by how rarely random play wins.
    static double Difficulty(const ModelSolver::Result& result);
    // Whether removing every element of `kind` changes the optimum or the solvability.
    static bool Matters(const LevelDraft& draft, const std::string& kind, const ModelSolver::Result& base);
    // The depth rules on the quick model's graph: a pre-filter, the real board judges again.
    bool DeepEnough(const LevelDraft& draft, const LevelFile& level, const ModelSolver::Result& r,
                    double& difficulty) const;
    static LevelDraft Without(const LevelDraft& draft, const std::string& kind);
    // Nothing tall (a wall or a brick) stands right in front of a hole,
    // spike, key, button, saw or door as the level camera looks north: a
    // quick stand-in for the renderer's verdict, which packs ask as well.
    static bool InFrontClear(const LevelDraft& draft);

    // The element kinds on a board that can be taken away: walls saws doors spikes buttons groups.
    static std::vector<std::string> KindsPresent(const LevelDraft& draft);
    // The board without what a chapter teaches (saws, key, spikes, buttons, groups);
    // nothing when there is no such board (figures, several bricks, ...).
    static std::optional<LevelDraft> WithoutTaught(const LevelDraft& draft, const std::string& teaches);
    // How far that board is searched for a win. A direction button only
    // pushes as a swipe would, without counting it, so a level can always be
    // won without one by swiping instead: what it must not be is won as fast.
    static int TaughtBound(const std::string& teaches, int optimum) {
        return teaches == "buttons" ? optimum : 2 * optimum + 6;
    }

    // One drawn board measured against the parameters; nothing when it is not kept.
    std::optional<Candidate> Judge(LevelDraft draft) const;

  private:

    const GenParams& params_;
};
