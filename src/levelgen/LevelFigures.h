#pragma once
// How much thought a level asks for, read off its graph of boards: whether
// a mindless pattern (circling, zigzagging) wins, how often random play
// wins, how many real decisions the shortest solution takes, how many
// boards there are to get lost in, whether a joined figure is cut on
// the way, whether grabbing the most bricks each swipe wins, how much a
// wrong swipe costs, and whether one brick ever holds another up for a
// while. The rules of the packs are written against these figures.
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

    // How hard the level is for a person. The swipes that need thought
    // (made with more than one figure on the board, or every swipe of a
    // board of one piece) and the real decisions among them make the base; dead boards make a slip punishing,
    // so they raise it by up to three times; a level the drop-the-most habit wins is easy whatever its
    // length, so the greedy win takes its share away; and rare lucky wins add half a point per halving of the
    // wandering player's chance.
    double Difficulty() const;

    static constexpr int kSolutionsCounted = 10; // shortest solutions counted, at most
    static constexpr int kLoses = 99;            // worstCost of a swipe that loses the level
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
    double greedyWin = 0;    // swiping where the most bricks drop (ties at random), optimum + 2 swipes
    bool greedyTrap = false; // a step of the solution where a drop-the-most swipe leaves the shortest way
    int worstCost = 0;   // the dearest wrong swipe on the solution's way, in extra swipes (kLoses: it loses)
    int losingSteps = 0; // steps of the solution where some swipe loses the level
    bool firstSwipeLoses = false; // some first swipe loses the level
    int optimalSolutions = 0;     // shortest solutions, up to kSolutionsCounted
    bool blocker = false;         // the solution rests a brick on another that later moves or drops
    int lonelySwipes = 0;         // counted swipes of the solution made with one figure left
    int keyDecisions = 0;         // real decisions made with more than one figure on the board
    double deadShare = 0;         // share of the playing boards from which the win is lost
    int startPieces = 0;          // pieces on the board at the start

    // The boards the solution passes, the start first; it stops early where the graph does.
    static std::vector<int> Path(const SwipeGraph& graph, const std::string& solution);
    // The swipes from board `at` that drop the most bricks (a win drops every one
    // left, a failed board none), among those that change the board.
    static std::vector<int> GreedyChoices(const SwipeGraph& graph, int at);

  private:
    // Playing `pattern` over and over: true when it wins within the limit.
    static bool PatternWins(const SwipeGraph& graph, const std::string& pattern, int limit);
    static double RandomWin(const SwipeGraph& graph, int swipes, bool onlyChanging);
    static double GreedyWin(const SwipeGraph& graph, int swipes);
    void Decisions(const SwipeGraph& graph, const std::string& solution);
    static bool CutsJoin(const SwipeGraph& graph, const std::string& solution);
    void Mistakes(const SwipeGraph& graph, const std::vector<int>& path, const std::vector<int>& toWin,
                  const std::vector<bool>& lost);
    static bool Blocker(const SwipeGraph& graph, const std::vector<int>& path, const std::string& solution);
};
