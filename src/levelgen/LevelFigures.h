#pragma once
// How much thought a level asks for, read off its graph of boards: whether
// a mindless pattern (circling, zigzagging) wins, how often random play
// wins, how many real decisions the shortest solution takes, how many
// boards there are to get lost in, and whether a joined figure is cut on
// the way. The rules of the packs are written against these figures.
#include "levelgen/SwipeGraph.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class LevelFigures {
  public:
    // The eight one-way circles and the eight two-direction zigzags, as the
    // swipes they repeat.
    static const std::vector<std::string>& Patterns();
    // Whether every turn of `swipes` goes the same way round (three swipes or more).
    static bool IsRotation(const std::string& swipes);
    // The solution as every turn and mirror of the board would swipe it; the smallest spelling.
    static std::string Canonical(const std::string& swipes);

    // `solution` must be a shortest solution in `graph`; `limit` is the most
    // counted swipes a pattern may take to win (the turn limit, or optimum + 2).
    static LevelFigures Measure(const SwipeGraph& graph, const std::string& solution, int optimum, int limit);

    nlohmann::ordered_json ToJson() const;
    static LevelFigures FromJson(const nlohmann::json& json);

    // Real difficulty: the boards within the optimum, times the real decisions.
    double Difficulty() const { return static_cast<double>(withinOptimum) * decisions; }

    int optimum = 0;
    int limit = 0;
    std::vector<std::string> patternWins; // the patterns that win within the limit
    double randomWin = 0;                 // uniform random swipes, optimum + 2 of them
    double changingWin = 0;               // random board-changing swipes, optimum + 2 of them
    int decisions = 0;                    // solution steps where another swipe reaches a new board
    int reachable = 0;                    // playing boards reachable (at least, when the graph was cut)
    int withinOptimum = 0;                // playing boards within the optimum
    bool cutsJoin = false;                // the solution cuts a joined figure apart
    bool whole = true;                    // the graph held every board (else the counts are lower bounds)

  private:
    // Playing `pattern` over and over: true when it wins within the limit.
    static bool PatternWins(const SwipeGraph& graph, const std::string& pattern, int limit);
    static double RandomWin(const SwipeGraph& graph, int swipes, bool onlyChanging);
    static int Decisions(const SwipeGraph& graph, const std::string& solution);
    static bool CutsJoin(const SwipeGraph& graph, const std::string& solution);
};
