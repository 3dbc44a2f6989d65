#pragma once
// Every board a level can reach and the swipe that leads from each to the
// next: what the depth of a level is read from. The game's solver maps it
// with the real board (`kerf solve --graph`); the quick model can map the
// same shape, so the generator can pre-filter candidates by the very same
// figures before the real board has the last word.
#include "levelgen/GridModel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

class SwipeGraph {
  public:
    enum class Kind { Playing, Won, Failed };
    static constexpr int kNone = -1;

    struct Board {
        Kind kind = Kind::Playing;
        int cost = 0; // fewest counted swipes from the start
        bool expanded = false;
        std::vector<int> figures;              // sizes of the joined pieces on the board, smallest first
        std::vector<std::array<int, 2>> cells; // each brick's cell (x, y)
        std::vector<int> pieceOf;              // each brick's joined piece, as an index of its first brick
        std::array<int, 4> next{kNone, kNone, kNone, kNone}; // per swipe U R D L, when expanded
        std::array<bool, 4> counted{};
    };

    // The "graph" member of `kerf solve --graph`; nothing with a reason when it is no graph.
    static std::optional<SwipeGraph> FromSolver(const nlohmann::json& graph, std::string& error);
    // The quick model's graph: boards up to `maxMoves` counted swipes, at most `maxStates` expanded.
    static SwipeGraph FromModel(const GridModel& model, int maxMoves, int maxStates);

    int Size() const { return static_cast<int>(boards_.size()); }
    const Board& At(int i) const { return boards_[static_cast<std::size_t>(i)]; }
    // False when a bound left boards within reach unexpanded.
    bool Whole() const { return whole_; }

    // Fewest counted swipes from each board to a win (a large number when there is none).
    std::vector<int> CostToWin() const;
    // The fewest counted swipes from the start to a win, if any.
    std::optional<int> Optimum() const;
    // Shortest solutions (fewest counted swipes, no swipe that leaves the
    // board as it is, no board twice), in the order U R D L; at most `cap`.
    std::vector<std::string> OptimalSolutions(std::size_t cap) const;
    // Per board: the win is out of reach for good (failed, or no win and no
    // unexpanded board reachable from it, so a cut graph never calls a board lost).
    std::vector<bool> Lost(const std::vector<int>& toWin) const;
    static bool Reachable(int cost) { return cost < kFar; }

    static int DirectionIndex(char letter);
    static char Letter(int direction);

  private:
    static constexpr int kFar = 1 << 28;
    void SetBricks(Board& board, std::vector<std::array<int, 2>> cells,
                   const std::vector<std::pair<int, int>>& joins);

    std::vector<Board> boards_;
    bool whole_ = true;
};
