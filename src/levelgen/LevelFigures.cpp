#include "levelgen/LevelFigures.h"

#include <algorithm>
#include <set>

namespace {

// A counted-swipe bound alone would let uncounted swipes loop for ever.
int SwipeBound(int limit) {
    return 4 * limit + 8;
}

bool SubMultiset(const std::vector<int>& small, const std::vector<int>& big) {
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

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
    if (swipes.size() < 3) return false;
    const int way = Turn(swipes[0], swipes[1]);
    if (way == 0) return false;
    for (std::size_t i = 2; i < swipes.size(); ++i)
        if (Turn(swipes[i - 1], swipes[i]) != way) return false;
    return true;
}

std::string LevelFigures::Canonical(const std::string& swipes) {
    std::string best;
    for (int turn = 0; turn < 4; ++turn)
        for (int mirror = 0; mirror < 2; ++mirror) {
            std::string s;
            for (char c : swipes) {
                int d = SwipeGraph::DirectionIndex(c);
                if (mirror && (d == 1 || d == 3)) d = 4 - d; // east and west swap
                s.push_back(SwipeGraph::Letter(d + turn));
            }
            if (best.empty() || s < best) best = s;
        }
    return best;
}

bool LevelFigures::PatternWins(const SwipeGraph& graph, const std::string& pattern, int limit) {
    int at = 0, moves = 0;
    for (int k = 0; k < SwipeBound(limit); ++k) {
        const auto& b = graph.At(at);
        const auto d = static_cast<std::size_t>(
            SwipeGraph::DirectionIndex(pattern[static_cast<std::size_t>(k) % pattern.size()]));
        if (!b.expanded || b.next[d] == SwipeGraph::kNone) return false;
        moves += b.counted[d] ? 1 : 0;
        if (moves > limit) return false;
        at = b.next[d];
        if (graph.At(at).kind == SwipeGraph::Kind::Won) return true;
        if (graph.At(at).kind == SwipeGraph::Kind::Failed) return false;
    }
    return false;
}

double LevelFigures::RandomWin(const SwipeGraph& graph, int swipes, bool onlyChanging) {
    std::vector<double> p(static_cast<std::size_t>(graph.Size()), 0.0), q = p;
    p[0] = 1;
    double won = 0;
    for (int k = 0; k < swipes; ++k) {
        std::fill(q.begin(), q.end(), 0.0);
        for (int i = 0; i < graph.Size(); ++i) {
            const double here = p[static_cast<std::size_t>(i)];
            const auto& b = graph.At(i);
            if (here == 0 || b.kind != SwipeGraph::Kind::Playing || !b.expanded) continue;
            int options = 0;
            for (int t : b.next)
                if (t != SwipeGraph::kNone && (!onlyChanging || t != i)) ++options;
            if (options == 0) {
                q[static_cast<std::size_t>(i)] += here; // nothing changes the board: the player is stuck
                continue;
            }
            for (int t : b.next)
                if (t != SwipeGraph::kNone && (!onlyChanging || t != i)) {
                    if (graph.At(t).kind == SwipeGraph::Kind::Won)
                        won += here / options;
                    else
                        q[static_cast<std::size_t>(t)] += here / options;
                }
        }
        std::swap(p, q);
    }
    return won;
}

int LevelFigures::Decisions(const SwipeGraph& graph, const std::string& solution) {
    std::set<int> seen{0};
    int at = 0, decisions = 0;
    for (char c : solution) {
        const auto& b = graph.At(at);
        const int d = SwipeGraph::DirectionIndex(c);
        if (!b.expanded || d == SwipeGraph::kNone) break;
        for (int other = 0; other < 4; ++other) {
            const int t = b.next[static_cast<std::size_t>(other)];
            if (other == d || t == SwipeGraph::kNone || seen.contains(t)) continue;
            if (graph.At(t).kind == SwipeGraph::Kind::Failed) continue;
            ++decisions;
            break;
        }
        at = b.next[static_cast<std::size_t>(d)];
        if (at == SwipeGraph::kNone) break;
        seen.insert(at);
    }
    return decisions;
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
    f.randomWin = RandomWin(graph, optimum + 2, false);
    f.changingWin = RandomWin(graph, optimum + 2, true);
    f.decisions = Decisions(graph, solution);
    for (int i = 0; i < graph.Size(); ++i) {
        if (graph.At(i).kind != SwipeGraph::Kind::Playing) continue;
        ++f.reachable;
        if (graph.At(i).cost <= optimum) ++f.withinOptimum;
    }
    f.cutsJoin = CutsJoin(graph, solution);
    f.whole = graph.Whole();
    return f;
}

nlohmann::ordered_json LevelFigures::ToJson() const {
    const auto rounded = [](double v) {
        return static_cast<double>(static_cast<long long>(v * 10000 + 0.5)) / 10000;
    };
    return nlohmann::ordered_json{{"limit", limit},
                                  {"patternWins", patternWins},
                                  {"randomWin", rounded(randomWin)},
                                  {"changingWin", rounded(changingWin)},
                                  {"decisions", decisions},
                                  {"reachable", reachable},
                                  {"withinOptimum", withinOptimum},
                                  {"cutsJoin", cutsJoin},
                                  {"whole", whole}};
}

LevelFigures LevelFigures::FromJson(const nlohmann::json& j) {
    LevelFigures f;
    if (!j.is_object()) return f;
    f.limit = j.value("limit", 0);
    f.patternWins = j.value("patternWins", std::vector<std::string>{});
    f.randomWin = j.value("randomWin", 0.0);
    f.changingWin = j.value("changingWin", 0.0);
    f.decisions = j.value("decisions", 0);
    f.reachable = j.value("reachable", 0);
    f.withinOptimum = j.value("withinOptimum", 0);
    f.cutsJoin = j.value("cutsJoin", false);
    f.whole = j.value("whole", true);
    return f;
}
