/*
 * Measures how much thought a level asks of a player by walking its graph of boards, where board 0
 * is the start. Measure drives the work: fixed patterns, random play and drop-the-most play are
 * run over the graph, then the given shortest solution is walked for decisions, costly slips,
 * blockers and cuts. CostToWin has to come before Lost and Mistakes, which both take its result.
 * The numbers end up in one LevelFigures value, which Difficulty folds into a single score and
 * ToJson and FromJson carry to and from JSON.
 */
#include "levelgen/LevelFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// A counted-swipe bound alone would let uncounted swipes loop for ever.
int SwipeBound(int limit) {
    // For a limit of 5 this gives 28 swipes, seven rounds of a four-swipe circle.
    return 4 * limit + 8;
}

// Both lists must be sorted ascending, as std::includes demands. Repeats count: {a, a} is not
// inside {a, b}.
bool SubMultiset(const std::vector<int>& small, const std::vector<int>& big) {
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

// Compares direction indexes modulo 4, where the + 4 keeps the remainder from going negative: from
// 3 to 0 gives 1, from 0 to 3 gives -1. A repeated or opposite swipe is no turn and gives 0.
int Turn(char a, char b) {
    const int d = (SwipeGraph::DirectionIndex(b) - SwipeGraph::DirectionIndex(a) + 4) % 4;
    return d == 1 ? 1 : d == 3 ? -1 : 0;
}

} // namespace

const std::vector<std::string>& LevelFigures::Patterns() {
    static const std::vector<std::string> patterns = {
        "URDL", "RDLU", "DLUR", "LURD", "ULDR", "LDRU", "DRUL", "RULD", // circles
        "UR",   "RU",   "UL",   "LU",   "DR",   "RD",   "DL",   "LD",   // zigzags
    };
    return patterns;
}

bool LevelFigures::IsRotation(const std::string& swipes) {
    // Two swipes make a single turn, which a zigzag has as well, so they prove no rotation.
    if (swipes.size() < 3) return false;
    // The first turn sets the way round and the later ones must match it, so a repeat or a
    // reversal anywhere fails the whole string.
    const int way = Turn(swipes[0], swipes[1]);
    if (way == 0) return false;
    for (std::size_t i = 2; i < swipes.size(); ++i)
        if (Turn(swipes[i - 1], swipes[i]) != way) return false;
    return true;
}

// Builds the eight spellings, four turns with and without a mirror, and keeps the smallest. Two
// solutions that differ by a turn or mirror of the board thus get the same string, which lets
// LevelGenerator look them up in a set of used solutions.
std::string LevelFigures::Canonical(const std::string& swipes) {
    std::string best;
    for (int turn = 0; turn < 4; ++turn)
        for (int mirror = 0; mirror < 2; ++mirror) {
            std::string s;
            for (char c : swipes) {
                int d = SwipeGraph::DirectionIndex(c);
                if (mirror && (d == 1 || d == 3)) d = 4 - d; // east and west swap
                // The sum can reach 6, so this counts on Letter wrapping round past 3.
                s.push_back(SwipeGraph::Letter(d + turn));
            }
            // An empty best means no spelling has been kept yet; empty swipes therefore come back
            // empty.
            if (best.empty() || s < best) best = s;
        }
    return best;
}

bool LevelFigures::PatternWins(const SwipeGraph& graph, const std::string& pattern, int limit) {
    int at = 0, moves = 0;
    for (int k = 0; k < SwipeBound(limit); ++k) {
        const auto& b = graph.At(at);
        // The pattern starts over when it runs out: for URDL, swipe k = 5 is letter 1, the R.
        const auto d = static_cast<std::size_t>(
            SwipeGraph::DirectionIndex(pattern[static_cast<std::size_t>(k) % pattern.size()]));
        // A board the graph did not expand has no known way on, so the pattern is taken not to win
        // from there.
        if (!b.expanded || b.next[d] == SwipeGraph::kNone) return false;
        moves += b.counted[d] ? 1 : 0;
        // Checked before the win below, so a win on the counted swipe after the limit does not
        // count: with a limit of 5, the sixth counted swipe ends the try.
        if (moves > limit) return false;
        at = b.next[d];
        if (graph.At(at).kind == SwipeGraph::Kind::Won) return true;
        if (graph.At(at).kind == SwipeGraph::Kind::Failed) return false;
    }
    return false;
}

namespace {

// The chance of a win within `swipes` swipes for a player who, on each
// board, swipes to one of `choices(board)` at random (a target listed twice
// is twice as likely); with no choice the player is stuck.
template <typename Choices> double WinChance(const SwipeGraph& graph, int swipes, Choices choices) {
    // p[i] is the chance of standing on board i after k swipes and q the same one swipe later. The
    // chances are summed exactly, with no random numbers, so a graph gives the same answer on each
    // run.
    std::vector<double> p(static_cast<std::size_t>(graph.Size()), 0.0), q = p;
    p[0] = 1;
    double won = 0;
    for (int k = 0; k < swipes; ++k) {
        std::fill(q.begin(), q.end(), 0.0);
        for (int i = 0; i < graph.Size(); ++i) {
            const double here = p[static_cast<std::size_t>(i)];
            const auto& b = graph.At(i);
            // Chance that sits on a failed or unexpanded board is not carried into q. It drops out
            // of the sum and so counts as not winning.
            if (here == 0 || b.kind != SwipeGraph::Kind::Playing || !b.expanded) continue;
            const std::vector<int> options = choices(i);
            if (options.empty()) {
                q[static_cast<std::size_t>(i)] += here;
                continue;
            }
            // With 0.5 here and options {7, 7, 9}, each share is 1/6, so board 7 receives 1/3 and
            // board 9 receives 1/6. A share that reaches a won board goes to the total and is not
            // played on.
            const double each = here / static_cast<double>(options.size());
            for (int t : options)
                (graph.At(t).kind == SwipeGraph::Kind::Won ? won : q[static_cast<std::size_t>(t)]) += each;
        }
        std::swap(p, q);
    }
    return won;
}

int BricksOn(const SwipeGraph::Board& b) {
    return static_cast<int>(b.cells.size());
}

// Cell steps by direction index. The order must match SwipeGraph::DirectionIndex, because Blocker
// looks a step up by that index.
constexpr std::array<std::array<int, 2>, 4> kStep{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

} // namespace

// With onlyChanging false, a swipe that leaves the board as it is still uses up a turn. If a
// board's targets are itself, itself, board 4 and kNone, the chance of reaching 4 is 1/3, and 1
// with onlyChanging true.
double LevelFigures::RandomWin(const SwipeGraph& graph, int swipes, bool onlyChanging) {
    return WinChance(graph, swipes, [&](int i) {
        std::vector<int> options;
        for (int t : graph.At(i).next)
            if (t != SwipeGraph::kNone && (!onlyChanging || t != i)) options.push_back(t);
        return options;
    });
}

// Returns boards, not directions, and lists a board twice when two swipes reach it, which
// WinChance then weights double. From 6 bricks, targets with 6, 4 and 4 left drop 0, 2 and 2, so
// both boards with 4 are returned.
std::vector<int> LevelFigures::GreedyChoices(const SwipeGraph& graph, int at) {
    const auto& b = graph.At(at);
    std::vector<int> best;
    // Starting below zero lets a swipe that drops nothing, or even fails, be chosen when there is
    // nothing better. The list is empty only if no swipe changes the board.
    int most = -1;
    for (int t : b.next) {
        if (t == SwipeGraph::kNone || t == at) continue;
        const auto& to = graph.At(t);
        const int drops = to.kind == SwipeGraph::Kind::Won      ? BricksOn(b)
                          : to.kind == SwipeGraph::Kind::Failed ? 0
                                                                : BricksOn(b) - BricksOn(to);
        if (drops > most) best.clear(), most = drops;
        if (drops == most) best.push_back(t);
    }
    return best;
}

double LevelFigures::GreedyWin(const SwipeGraph& graph, int swipes) {
    return WinChance(graph, swipes, [&](int i) { return GreedyChoices(graph, i); });
}

// path[k] is the board before swipe k and path[k + 1] the one after it, an alignment Mistakes and
// Blocker rely on.
std::vector<int> LevelFigures::Path(const SwipeGraph& graph, const std::string& solution) {
    std::vector<int> path{0};
    for (char c : solution) {
        const auto& b = graph.At(path.back());
        const int d = SwipeGraph::DirectionIndex(c);
        // The index is tested for kNone before it is used to read next.
        if (!b.expanded || d == SwipeGraph::kNone || b.next[static_cast<std::size_t>(d)] == SwipeGraph::kNone)
            break;
        path.push_back(b.next[static_cast<std::size_t>(d)]);
    }
    return path;
}

// Each wrong swipe off the solution's way, priced in the counted swipes it
// adds to the rest of the way; one that loses the level is priced kLoses.
void LevelFigures::Mistakes(const SwipeGraph& graph, const std::vector<int>& path,
                            const std::vector<int>& toWin, const std::vector<bool>& lost) {
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const int at = path[k];
        const auto& b = graph.At(at);
        const auto here = static_cast<std::size_t>(at);
        bool loses = false;
        for (int d = 0; d < 4; ++d) {
            const int t = b.next[static_cast<std::size_t>(d)];
            // A swipe that changes nothing, or lands on the solution's own next board, is not a
            // mistake.
            if (t == SwipeGraph::kNone || t == at || t == path[k + 1]) continue;
            const auto to = static_cast<std::size_t>(t);
            if (lost[to]) {
                loses = true;
                // Later steps only raise worstCost through max, so they cannot bring it below
                // kLoses again.
                worstCost = kLoses;
            } else if (SwipeGraph::Reachable(toWin[to])) {
                // If 4 counted swipes were left and a counted swipe leads to a board that needs 5,
                // the slip costs 1 + 5 - 4 = 2. Another equally short way costs 0.
                const int extra = (b.counted[static_cast<std::size_t>(d)] ? 1 : 0) + toWin[to] - toWin[here];
                worstCost = std::max(worstCost, extra);
            }
        }
        const std::vector<int> greedy = GreedyChoices(graph, at);
        for (int d = 0; d < 4; ++d) {
            const int t = b.next[static_cast<std::size_t>(d)];
            // GreedyChoices leaves out kNone and the board itself, so this test drops those
            // directions too.
            if (std::find(greedy.begin(), greedy.end(), t) == greedy.end()) continue;
            const auto to = static_cast<std::size_t>(t);
            const int w = b.counted[static_cast<std::size_t>(d)] ? 1 : 0;
            // One tied best swipe that strays is enough for a trap. With 3 left to win, a counted
            // swipe to a board needing 3 makes 4 and is a trap; one to a board needing 2 is not.
            if (lost[to] || !SwipeGraph::Reachable(toWin[to]) || w + toWin[to] > toWin[here])
                greedyTrap = true;
        }
        // Counts steps, not swipes: three losing swipes on one board still add one.
        losingSteps += loses ? 1 : 0;
        if (k == 0) firstSwipeLoses = loses;
    }
}

// A brick comes to rest against a brick of another piece, and that cell is
// emptied later on the way: the second brick held the first up, then moved
// or dropped.
bool LevelFigures::Blocker(const SwipeGraph& graph, const std::vector<int>& path,
                           const std::string& solution) {
    // Gives the index of the brick on a cell, which also finds its piece in pieceOf, or -1 for an
    // empty cell.
    const auto holds = [&](int board, std::array<int, 2> cell) {
        const auto& cells = graph.At(board).cells;
        const auto it = std::find(cells.begin(), cells.end(), cell);
        return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
    };
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const int after = path[k + 1];
        const auto& to = graph.At(after);
        if (to.kind != SwipeGraph::Kind::Playing) continue;
        const auto step = kStep[static_cast<std::size_t>(SwipeGraph::DirectionIndex(solution[k]))];
        for (std::size_t i = 0; i < to.cells.size(); ++i) {
            // Compares cells, not bricks: a cell that was filled before the swipe is passed over,
            // even if a different brick fills it now.
            if (holds(path[k], to.cells[i]) >= 0) continue; // it did not arrive with this swipe
            const std::array<int, 2> ahead{to.cells[i][0] + step[0], to.cells[i][1] + step[1]};
            const int other = holds(after, ahead);
            if (other < 0 || to.pieceOf[static_cast<std::size_t>(other)] == to.pieceOf[i]) continue;
            // The search starts one board after the contact, since path[k + 1] is where the
            // holding brick was found. A failed board with that cell empty proves nothing.
            for (std::size_t j = k + 2; j < path.size(); ++j)
                if (graph.At(path[j]).kind != SwipeGraph::Kind::Failed && holds(path[j], ahead) < 0)
                    return true;
        }
    }
    return false;
}

void LevelFigures::Decisions(const SwipeGraph& graph, const std::string& solution) {
    // Holds the boards walked so far, the current one included, so going back or changing nothing
    // is not a real alternative.
    std::set<int> seen{0};
    int at = 0;
    for (char c : solution) {
        const auto& b = graph.At(at);
        const int d = SwipeGraph::DirectionIndex(c);
        if (!b.expanded || d == SwipeGraph::kNone) break;
        const bool lonely = b.figures.size() == 1;
        if (lonely && b.counted[static_cast<std::size_t>(d)]) ++lonelySwipes;
        for (int other = 0; other < 4; ++other) {
            const int t = b.next[static_cast<std::size_t>(other)];
            if (other == d || t == SwipeGraph::kNone || seen.contains(t)) continue;
            if (graph.At(t).kind == SwipeGraph::Kind::Failed) continue;
            ++decisions;
            keyDecisions += lonely ? 0 : 1;
            // One alternative is enough, so a step adds at most one decision however many other
            // swipes open new boards.
            break;
        }
        at = b.next[static_cast<std::size_t>(d)];
        if (at == SwipeGraph::kNone) break;
        seen.insert(at);
    }
}

// A swipe that only drops figures leaves the pieces that stay as they were;
// a piece that is not one of the figures before was cut out of one.
bool LevelFigures::CutsJoin(const SwipeGraph& graph, const std::string& solution) {
    int at = 0;
    for (char c : solution) {
        const auto& b = graph.At(at);
        const int d = SwipeGraph::DirectionIndex(c);
        if (!b.expanded || d == SwipeGraph::kNone) return false;
        const int t = b.next[static_cast<std::size_t>(d)];
        if (t == SwipeGraph::kNone) return false;
        // From figures {a, a, b}, {a, b} means one only dropped, while {a, c} means c was cut out
        // of a figure. The figures must be sorted for SubMultiset.
        if (!SubMultiset(graph.At(t).figures, b.figures)) return true;
        at = t;
    }
    return false;
}

LevelFigures LevelFigures::Measure(const SwipeGraph& graph, const std::string& solution, int optimum,
                                   int limit) {
    LevelFigures f;
    f.optimum = optimum;
    f.limit = limit;
    for (const std::string& p : Patterns())
        if (PatternWins(graph, p, limit)) f.patternWins.push_back(p);
    // The three chances get two swipes more than the optimum, so a player who slips a little can
    // still win.
    f.randomWin = RandomWin(graph, optimum + 2, false);
    f.changingWin = RandomWin(graph, optimum + 2, true);
    f.greedyWin = GreedyWin(graph, optimum + 2);
    f.Decisions(graph, solution);
    // Computed once and shared: Lost derives the lost boards from it and Mistakes prices slips
    // with it.
    const std::vector<int> toWin = graph.CostToWin();
    const std::vector<bool> lost = graph.Lost(toWin);
    int dead = 0;
    for (int i = 0; i < graph.Size(); ++i) {
        if (graph.At(i).kind != SwipeGraph::Kind::Playing) continue;
        ++f.reachable;
        dead += lost[static_cast<std::size_t>(i)] ? 1 : 0;
        if (graph.At(i).cost <= optimum) ++f.withinOptimum;
    }
    // With no playing board the share stays 0 rather than dividing by zero.
    f.deadShare = f.reachable ? static_cast<double>(dead) / f.reachable : 0;
    const std::vector<int> path = Path(graph, solution);
    f.Mistakes(graph, path, toWin, lost);
    f.blocker = Blocker(graph, path, solution);
    f.optimalSolutions = static_cast<int>(graph.OptimalSolutions(kSolutionsCounted).size());
    f.startPieces = static_cast<int>(graph.At(0).figures.size());
    f.cutsJoin = CutsJoin(graph, solution);
    f.whole = graph.Whole();
    return f;
}

// Rounds fractions to four places, so 0.12346 is written as 0.1235; adding 0.5 before the cut
// rounds correctly only for values that are not negative. The difficulty is written for readers of
// the file, but FromJson does not load it, as it can be worked out again.
nlohmann::ordered_json LevelFigures::ToJson() const {
    const auto rounded = [](double v) {
        return static_cast<double>(static_cast<long long>(v * 10000 + 0.5)) / 10000;
    };
    return nlohmann::ordered_json{{"optimum", optimum},
                                  {"limit", limit},
                                  {"patternWins", patternWins},
                                  {"randomWin", rounded(randomWin)},
                                  {"changingWin", rounded(changingWin)},
                                  {"decisions", decisions},
                                  {"reachable", reachable},
                                  {"withinOptimum", withinOptimum},
                                  {"cutsJoin", cutsJoin},
                                  {"whole", whole},
                                  {"greedyWin", rounded(greedyWin)},
                                  {"greedyTrap", greedyTrap},
                                  {"worstCost", worstCost},
                                  {"losingSteps", losingSteps},
                                  {"firstSwipeLoses", firstSwipeLoses},
                                  {"optimalSolutions", optimalSolutions},
                                  {"blocker", blocker},
                                  {"lonelySwipes", lonelySwipes},
                                  {"keyDecisions", keyDecisions},
                                  {"deadShare", rounded(deadShare)},
                                  {"startPieces", startPieces},
                                  {"difficulty", rounded(Difficulty())}};
}

LevelFigures LevelFigures::FromJson(const nlohmann::json& j) {
    LevelFigures f;
    // value() throws on anything but an object, so other JSON yields the defaults. Missing keys
    // also fall back to a default, but a key holding an incompatible type still throws.
    if (!j.is_object()) return f;
    f.optimum = j.value("optimum", 0);
    f.limit = j.value("limit", 0);
    f.patternWins = j.value("patternWins", std::vector<std::string>{});
    f.randomWin = j.value("randomWin", 0.0);
    f.changingWin = j.value("changingWin", 0.0);
    f.decisions = j.value("decisions", 0);
    f.reachable = j.value("reachable", 0);
    f.withinOptimum = j.value("withinOptimum", 0);
    f.cutsJoin = j.value("cutsJoin", false);
    f.whole = j.value("whole", true);
    f.greedyWin = j.value("greedyWin", 0.0);
    f.greedyTrap = j.value("greedyTrap", false);
    f.worstCost = j.value("worstCost", 0);
    f.losingSteps = j.value("losingSteps", 0);
    f.firstSwipeLoses = j.value("firstSwipeLoses", false);
    f.optimalSolutions = j.value("optimalSolutions", 0);
    f.blocker = j.value("blocker", false);
    f.lonelySwipes = j.value("lonelySwipes", 0);
    f.keyDecisions = j.value("keyDecisions", 0);
    f.deadShare = j.value("deadShare", 0.0);
    f.startPieces = j.value("startPieces", 0);
    return f;
}

double LevelFigures::Difficulty() const {
    // A board of one piece is a maze: every swipe of it is thought.
    const bool maze = startPieces <= 1;
    // Swipes made with one figure left are taken off the length, never below zero. With 3 pieces,
    // an optimum of 6, 2 lonely swipes and 3 key decisions, thought is 4 + 3 = 7.
    const double thought = maze ? optimum + decisions : std::max(0, optimum - lonelySwipes) + keyDecisions;
    // The clamp avoids dividing by zero and holds luck to 0 to 10, so it adds 5 points at most.
    const double luck = std::log2(1.0 / std::clamp(changingWin, 1.0 / 1024, 1.0));
    // With thought 7, deadShare 0.25, greedyWin 0.5 and changingWin 1/16, this is 7 * 1.5 * 0.5 +
    // 0.5 * 4 = 7.25.
    return thought * (1 + 2 * deadShare) * (1 - greedyWin) + 0.5 * luck;
}
