/*
 * Builds the graph of a level's boards, either from the solver's JSON or by exploring the quick
 * model, and answers questions about it. Both builders put the start at board 0 and pass brick
 * cells and joins through SetBricks, so the queries need not know where a graph came from.
 * CostToWin is the base of the rest: Optimum reads its entry for the start, OptimalSolutions uses
 * it to prune its walk, and Lost expects its result as an argument.
 */
#include "levelgen/SwipeGraph.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

// A letter's position here is the direction index used for next and counted, so changing the order
// changes the meaning of both.
constexpr std::string_view kLetters = "URDL";

// The joined piece of each of `n` bricks with these joins (pairs of brick
// indices), named by its lowest brick index.
std::vector<int> Pieces(int n, const std::vector<std::pair<int, int>>& joins) {
    // Union-find: each brick points towards its piece's root, and find shortens the chains it
    // follows.
    std::vector<int> root(static_cast<std::size_t>(n));
    std::iota(root.begin(), root.end(), 0);
    const std::function<int(int)> find = [&](int i) {
        return root[static_cast<std::size_t>(i)] == i
                   ? i
                   : root[static_cast<std::size_t>(i)] = find(root[static_cast<std::size_t>(i)]);
    };
    for (auto [a, b] : joins) {
        const int ra = find(a), rb = find(b);
        // The smaller root always wins, which is what makes the lowest brick index the piece's
        // name.
        root[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }
    // Joining can leave bricks pointing at a former root, so all are resolved once more. With four
    // bricks and joins (1,2) and (0,1), brick 2 still points at 1 until this pass gives 0, 0, 0,
    // 3.
    for (int i = 0; i < n; ++i)
        root[static_cast<std::size_t>(i)] = find(i);
    return root;
}

// Counts the bricks per piece name and drops the unused names: pieces 0, 0, 0, 3 give counts 3, 0,
// 0, 1 and sizes 1, 3. Sorting makes boards comparable whatever the order of their bricks.
std::vector<int> FigureSizes(const std::vector<int>& pieces) {
    std::vector<int> count(pieces.size(), 0);
    for (int p : pieces)
        ++count[static_cast<std::size_t>(p)];
    std::vector<int> sizes;
    for (int c : count)
        if (c > 0) sizes.push_back(c);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace

int SwipeGraph::DirectionIndex(char letter) {
    const auto at = kLetters.find(letter);
    return at == std::string_view::npos ? kNone : static_cast<int>(at);
}

char SwipeGraph::Letter(int direction) {
    // The mask wraps any index into 0 to 3, so 4 gives U again.
    return kLetters[static_cast<std::size_t>(direction & 3)];
}

std::optional<SwipeGraph> SwipeGraph::FromSolver(const nlohmann::json& graph, std::string& error) {
    if (!graph.is_object() || !graph.contains("boards") || !graph.contains("swipes"))
        return error = "the solver gave no graph", std::nullopt;
    SwipeGraph g;
    g.whole_ = graph.value("whole", true);
    for (const auto& b : graph["boards"]) {
        Board board;
        const std::string kind = b.value("kind", "playing");
        // Any kind other than won or failed is read as playing.
        board.kind = kind == "won" ? Kind::Won : kind == "failed" ? Kind::Failed : Kind::Playing;
        board.cost = b.value("cost", 0);
        board.expanded = b.value("expanded", false);
        if (board.kind == Kind::Playing) {
            std::map<std::pair<int, int>, int> index;
            std::vector<std::array<int, 2>> cells;
            for (const auto& brick : b.value("bricks", nlohmann::json::array())) {
                cells.push_back({brick.at(0).get<int>(), brick.at(1).get<int>()});
                // The map's size before insertion serves as the brick's number, which matches its
                // place in cells as long as no two bricks share a cell.
                index.emplace(std::make_pair(cells.back()[0], cells.back()[1]),
                              static_cast<int>(index.size()));
            }
            std::vector<std::pair<int, int>> joins;
            for (const auto& c : b.value("connections", nlohmann::json::array())) {
                const auto a = index.find({c.at(0).at(0).get<int>(), c.at(0).at(1).get<int>()});
                const auto d = index.find({c.at(1).at(0).get<int>(), c.at(1).at(1).get<int>()});
                // A connection to a cell without a brick is dropped, since Pieces needs valid
                // brick numbers.
                if (a != index.end() && d != index.end()) joins.emplace_back(a->second, d->second);
            }
            g.SetBricks(board, std::move(cells), joins);
        }
        g.boards_.push_back(std::move(board));
    }
    // Each entry is from, letter, to and counted. Swipes are read after all boards so that both
    // ends can be checked against the final size before they are used as indices.
    for (const auto& s : graph["swipes"]) {
        const int from = s.at(0).get<int>(), to = s.at(2).get<int>();
        const int d = DirectionIndex(s.at(1).get<std::string>().front());
        if (from < 0 || to < 0 || from >= g.Size() || to >= g.Size() || d == kNone)
            return error = "the solver's graph names a board it does not hold", std::nullopt;
        g.boards_[static_cast<std::size_t>(from)].next[static_cast<std::size_t>(d)] = to;
        g.boards_[static_cast<std::size_t>(from)].counted[static_cast<std::size_t>(d)] =
            s.at(3).get<int>() != 0;
    }
    if (g.boards_.empty()) return error = "the solver's graph has no start board", std::nullopt;
    return g;
}

// Explores in order of counted swipes, with free swipes put at the front of the queue, so a
// board's cost is final by the time it is expanded.
SwipeGraph SwipeGraph::FromModel(const GridModel& model, int maxMoves, int maxStates) {
    SwipeGraph g;
    std::unordered_map<std::string, int> index;
    int won = kNone, failed = kNone, expanded = 0;
    const auto joinsOf = [](const GridModel::State& s) {
        std::vector<std::pair<int, int>> joins;
        for (std::size_t i = 0; i < s.bricks.size(); ++i)
            for (std::size_t j = i + 1; j < s.bricks.size(); ++j) {
                const auto &a = s.bricks[i], &b = s.bricks[j];
                const int dx = b.x - a.x, dy = b.y - a.y;
                // Sides are numbered like the directions, with y growing upwards. For a at (2,3)
                // and b at (3,3), dx is 1, the side is 1 and bit 2 of a's links is tested. Only
                // the earlier brick's links are read.
                const int side = dy == 1 && dx == 0    ? 0
                                 : dx == 1 && dy == 0  ? 1
                                 : dy == -1 && dx == 0 ? 2
                                 : dx == -1 && dy == 0 ? 3
                                                       : -1;
                if (side >= 0 && (a.links & (1u << side)))
                    joins.emplace_back(static_cast<int>(i), static_cast<int>(j));
            }
        return joins;
    };
    std::vector<GridModel::State> states;
    // Returns the id of a board, creating it if needed. All wins share one board and all failures
    // another, each keeping the bricks of the first state that got there, while playing boards are
    // told apart by the model's key.
    const auto add = [&](Kind kind, const GridModel::State* state, int cost) {
        int* terminal = kind == Kind::Won ? &won : kind == Kind::Failed ? &failed : nullptr;
        if (terminal && *terminal != kNone) return *terminal;
        std::string key;
        if (!terminal) {
            key = model.Key(*state);
            if (auto it = index.find(key); it != index.end()) return it->second;
        }
        const int id = g.Size();
        Board b;
        b.kind = kind;
        b.cost = cost;
        if (state) {
            std::vector<std::array<int, 2>> cells;
            for (const auto& brick : state->bricks)
                cells.push_back({brick.x, brick.y});
            g.SetBricks(b, std::move(cells), joinsOf(*state));
        }
        g.boards_.push_back(std::move(b));
        // states runs parallel to boards_, so one id serves both; every board added needs an entry
        // here.
        states.push_back(state ? *state : GridModel::State{});
        if (terminal)
            *terminal = id;
        else
            index.emplace(std::move(key), id);
        return id;
    };
    const GridModel::State start = model.Start();
    add(Kind::Playing, &start, 0);
    std::deque<int> queue{0};
    std::vector<bool> done(1, false);
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        if (done.size() < states.size()) done.resize(states.size(), false);
        // A board is queued again whenever its cost drops, so later copies of an expanded one are
        // skipped here. Won and failed boards are never expanded.
        if (done[static_cast<std::size_t>(i)] || g.boards_[static_cast<std::size_t>(i)].kind != Kind::Playing)
            continue;
        // Boards at exactly maxMoves are still expanded, so the graph can hold boards one counted
        // swipe further.
        if (g.boards_[static_cast<std::size_t>(i)].cost > maxMoves) continue;
        if (expanded >= maxStates) {
            // The loop goes on without expanding, so boards already found stay in the graph as
            // unexpanded ones, which Lost treats as unknown.
            g.whole_ = false;
            continue;
        }
        done[static_cast<std::size_t>(i)] = true;
        ++expanded;
        g.boards_[static_cast<std::size_t>(i)].expanded = true;
        // A copy, because add appends to states and may move its elements while this board is
        // still being swiped.
        const GridModel::State here = states[static_cast<std::size_t>(i)];
        const int cost = g.boards_[static_cast<std::size_t>(i)].cost;
        for (int d = 0; d < 4; ++d) {
            const GridModel::Step step = model.Swipe(here, d);
            const Kind kind = step.outcome == GridModel::Outcome::Won       ? Kind::Won
                              : step.outcome == GridModel::Outcome::Playing ? Kind::Playing
                                                                            : Kind::Failed;
            const int w = step.counted ? 1 : 0;
            const int t = add(kind, &step.state, cost + w);
            g.boards_[static_cast<std::size_t>(i)].next[static_cast<std::size_t>(d)] = t;
            g.boards_[static_cast<std::size_t>(i)].counted[static_cast<std::size_t>(d)] = step.counted;
            // Taken only after add, whose push_back could have invalidated an earlier reference.
            Board& target = g.boards_[static_cast<std::size_t>(t)];
            // A new board already carries this cost, so the first test alone would never queue it:
            // reached from cost 2 by a counted swipe it is stored with 3, and 3 < 3 fails. The
            // second test catches it as the last board added. An older last board may match too,
            // and is then skipped once done.
            if (cost + w < target.cost || (target.cost == cost + w && t == g.Size() - 1)) {
                target.cost = cost + w;
                w == 0 ? queue.push_front(t) : queue.push_back(t);
            }
        }
    }
    return g;
}

void SwipeGraph::SetBricks(Board& board, std::vector<std::array<int, 2>> cells,
                           const std::vector<std::pair<int, int>>& joins) {
    // The pieces need the number of cells, so cells is moved into the board last.
    board.pieceOf = Pieces(static_cast<int>(cells.size()), joins);
    board.figures = FigureSizes(board.pieceOf);
    board.cells = std::move(cells);
}

// Searches backwards from all won boards at once, again with free swipes at the front. Boards
// without a way to a win keep kFar.
std::vector<int> SwipeGraph::CostToWin() const {
    std::vector<std::vector<std::pair<int, int>>> incoming(boards_.size());
    std::vector<int> cost(boards_.size(), kFar);
    std::deque<int> queue;
    for (int i = 0; i < Size(); ++i) {
        if (At(i).kind == Kind::Won) cost[static_cast<std::size_t>(i)] = 0, queue.push_back(i);
        for (int d = 0; d < 4; ++d)
            if (const int t = At(i).next[static_cast<std::size_t>(d)]; t != kNone)
                incoming[static_cast<std::size_t>(t)].push_back(
                    {i, At(i).counted[static_cast<std::size_t>(d)] ? 1 : 0});
    }
    while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        for (auto [i, w] : incoming[static_cast<std::size_t>(t)]) {
            // Only playing boards take a cost, so a failed board stays at kFar whatever swipes it
            // lists.
            if (At(i).kind != Kind::Playing ||
                cost[static_cast<std::size_t>(t)] + w >= cost[static_cast<std::size_t>(i)])
                continue;
            cost[static_cast<std::size_t>(i)] = cost[static_cast<std::size_t>(t)] + w;
            w == 0 ? queue.push_front(i) : queue.push_back(i);
        }
    }
    return cost;
}

std::optional<int> SwipeGraph::Optimum() const {
    const auto cost = CostToWin();
    if (cost.empty() || cost[0] >= kFar) return std::nullopt;
    return cost[0];
}

std::vector<std::string> SwipeGraph::OptimalSolutions(std::size_t cap) const {
    std::vector<std::string> found;
    const auto toWin = CostToWin();
    if (toWin.empty() || toWin[0] >= kFar) return found;
    std::vector<bool> onPath(boards_.size(), false);
    std::string path;
    // Depth-first walk that follows only swipes on a shortest route. Trying directions in index
    // order gives the solutions in that order, and cap stops the walk early.
    const std::function<void(int, int)> walk = [&](int i, int spent) {
        if (found.size() >= cap) return;
        if (At(i).kind == Kind::Won) {
            found.push_back(path);
            return;
        }
        // Free swipes can lead round in a circle at no cost, which the cost test below would let
        // through forever. The mark is cleared on the way back so that other solutions may pass
        // this board.
        onPath[static_cast<std::size_t>(i)] = true;
        for (int d = 0; d < 4; ++d) {
            const int t = At(i).next[static_cast<std::size_t>(d)];
            if (t == kNone || t == i || onPath[static_cast<std::size_t>(t)]) continue;
            const int w = At(i).counted[static_cast<std::size_t>(d)] ? 1 : 0;
            // What is spent, this swipe and the rest must add up to the optimum: with an optimum
            // of 3 and 1 spent, a counted swipe to a board 1 from the win fits, and one to a board
            // 2 away does not.
            if (toWin[static_cast<std::size_t>(t)] >= kFar ||
                spent + w + toWin[static_cast<std::size_t>(t)] != toWin[0])
                continue;
            path.push_back(Letter(d));
            walk(t, spent + w);
            path.pop_back();
        }
        onPath[static_cast<std::size_t>(i)] = false;
    };
    walk(0, 0);
    return found;
}

// Expects toWin from CostToWin on this same graph, as both are indexed by board.
std::vector<bool> SwipeGraph::Lost(const std::vector<int>& toWin) const {
    // Boards that can still reach an unexpanded one: what lies beyond is unknown.
    std::vector<std::vector<int>> incoming(boards_.size());
    std::vector<bool> open(boards_.size(), false);
    std::deque<int> queue;
    for (int i = 0; i < Size(); ++i) {
        if (At(i).kind == Kind::Playing && !At(i).expanded)
            open[static_cast<std::size_t>(i)] = true, queue.push_back(i);
        for (int t : At(i).next)
            if (t != kNone) incoming[static_cast<std::size_t>(t)].push_back(i);
    }
    // Spreads backwards from the unexpanded boards, marking each playing board at most once, so
    // circles in the graph end.
    while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        for (int i : incoming[static_cast<std::size_t>(t)])
            if (!open[static_cast<std::size_t>(i)] && At(i).kind == Kind::Playing)
                open[static_cast<std::size_t>(i)] = true, queue.push_back(i);
    }
    std::vector<bool> lost(boards_.size(), false);
    for (int i = 0; i < Size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A playing board counts as lost only if it has no known win and is not open; a win found
        // elsewhere in a cut graph does not matter here.
        lost[k] = At(i).kind == Kind::Failed || (At(i).kind == Kind::Playing && toWin[k] >= kFar && !open[k]);
    }
    return lost;
}
