#pragma once
// The game's own verdict on a level: runs `kerf solve` and `kerf sim` on a
// level file and reads their one-line JSON answers. The quick model only
// proposes levels; this is what accepts them.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class RealSolver {
  public:
    struct Proof {
        bool ran = false; // false: the solver could not be run or its answer not read
        bool solvable = false;
        int moves = 0;
        std::string swipes;
        std::string error;
    };

    struct Exploration {
        Proof proof;
        nlohmann::json graph; // the "graph" member of the answer
    };

    struct Play {
        std::string status;
        int moves = 0;
        int frames = 0;
    };

    explicit RealSolver(std::string kerfBinary);

    // The kerf binary beside the tools folder this program was built into.
    static std::string DefaultBinary();
    const std::string& Binary() const { return binary_; }

    Proof Solve(const std::string& levelPath, int maxMoves) const;
    // Every board within maxMoves counted swipes (at most maxStates expanded),
    // played by `workers` solver worker processes at a time.
    std::optional<Exploration> Explore(const std::string& levelPath, int maxMoves, int maxStates,
                                       int workers) const;
    std::optional<Play> Sim(const std::string& levelPath, const std::string& swipes) const;

  private:
    // Runs the binary with these arguments; its standard output, or nothing
    // when it could not be started or did not exit normally.
    std::optional<std::string> Run(const std::vector<std::string>& args) const;

    std::string binary_;
};
