/*
 * Turns a level of the quick model into figures by building the graph of its distinct boards and
 * reading everything off that graph. Solve makes a temporary BoardGraph and calls Measure, which
 * depends on its order: Explore fills nodes_, the two distance passes derive fromStart_ and toWin_
 * from it, and only then can the optimum, a solution and the shares be read. A board is known by
 * its position in nodes_, with the start at 0, while a negative target stands for a win or for no
 * way on.
 */
#include "levelgen/ModelSolver.h"

#include <array>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kWin = -2;
constexpr int kLost = -1;
// A quarter of the int range, so adding a swipe's cost to it, or two such distances together,
// cannot overflow.
constexpr int kFar = std::numeric_limits<int>::max() / 4;
constexpr char kLetters[] = {'U', 'R', 'D', 'L'};

// next holds, per swipe in the order of kLetters, a position in nodes_ or one of the negative
// codes. cost is 1 for a counted swipe and 0 for a free one, whereas depth counts both kinds and
// so can exceed the board's distance in fromStart_.
struct Node {
    GridModel::State state;
    std::array<int, 4> next{};
    std::array<int, 4> cost{};
    int depth = 0; // swipes from the start
    bool expanded = false;
};

// The whole graph of boards, explored once; the figures are read off it.
class BoardGraph {
  public:
    BoardGraph(const GridModel& model, const ModelSolver::Options& options)
        : model_(model), options_(options) {}

    ModelSolver::Result Measure() {
        Explore();
        DistancesFromStart();
        DistancesToWin();
        ModelSolver::Result r;
        r.exhausted = exhausted_;
        r.reachable = static_cast<int>(nodes_.size());
        const int optimum = Optimum();
        // Solution needs a winning swipe to exist, so it runs only in this branch; otherwise the
        // optimum, the swipes and the random chance keep their defaults.
        if (optimum < kFar && optimum <= options_.maxMoves) {
            r.solvable = true;
            r.optimum = optimum;
            r.swipes = Solution();
            r.optimalFirstSwipes = OptimalFirstSwipes(optimum);
            r.randomWin = RandomWin(optimum + 2);
        }
        int within = 0, dead = 0, expanded = 0;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (fromStart_[i] <= (r.solvable ? optimum : options_.maxMoves)) ++within;
            // A board cut off by the depth bound has no known targets and would look dead, so it
            // is left out of both sides of the share: 10 dead among 40 expanded gives 0.25.
            if (!nodes_[i].expanded) continue;
            ++expanded;
            if (toWin_[i] >= kFar) ++dead;
        }
        r.statesWithinOptimum = within;
        r.deadShare = expanded == 0 ? 0 : static_cast<double>(dead) / static_cast<double>(expanded);
        return r;
    }

  private:
    // Breadth first by swipes, so a depth bound cuts the graph cleanly.
    void Explore() {
        Add(model_.Start(), 0);
        // nodes_ doubles as the queue: Target appends new boards while the loop runs, which is why
        // it goes by index and asks for the size each time.
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].next.fill(kLost);
            if (nodes_[i].depth >= options_.maxDepth) continue;
            nodes_[i].expanded = true;
            for (int d = 0; d < 4; ++d) {
                GridModel::Step step = model_.Swipe(nodes_[i].state, d);
                nodes_[i].cost[d] = step.counted ? 1 : 0;
                // Target may grow nodes_ and move its elements. The right side of an assignment is
                // evaluated first, so nodes_[i] is looked up only after that growth; a reference
                // taken earlier would dangle.
                nodes_[i].next[d] = Target(nodes_[i].depth + 1, std::move(step));
            }
        }
    }

    int Target(int depth, GridModel::Step step) {
        if (step.outcome == GridModel::Outcome::Won) return kWin;
        if (step.outcome != GridModel::Outcome::Playing) return kLost;
        const std::string key = model_.Key(step.state);
        // Looking up known boards before testing the cap keeps swipes between them linked even
        // when no new board fits.
        if (auto it = index_.find(key); it != index_.end()) return it->second;
        if (static_cast<int>(nodes_.size()) >= options_.maxStates) {
            exhausted_ = true;
            return kLost;
        }
        return Add(std::move(step.state), depth, key);
    }

    int Add(GridModel::State state, int depth, std::string key = {}) {
        if (key.empty()) key = model_.Key(state);
        const int i = static_cast<int>(nodes_.size());
        index_.emplace(std::move(key), i);
        nodes_.push_back(Node{std::move(state), {}, {}, depth, false});
        return i;
    }

    // Swipes that set off only a button cost nothing, as the game counts.
    void DistancesFromStart() {
        fromStart_.assign(nodes_.size(), kFar);
        parent_.assign(nodes_.size(), {-1, -1});
        std::deque<int> queue{0};
        fromStart_[0] = 0;
        // Distances here are counted swipes, so this search may prefer a route with more swipes
        // than Explore's if some of them are free.
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            for (int d = 0; d < 4; ++d) {
                const int t = nodes_[i].next[d];
                if (t < 0) continue;
                const int w = nodes_[i].cost[d];
                if (fromStart_[i] + w >= fromStart_[t]) continue;
                fromStart_[t] = fromStart_[i] + w;
                parent_[t] = {i, d};
                // Targets of free swipes go to the front and those of counted ones to the back,
                // which keeps the queue sorted by distance. With a plain queue boards would be
                // taken out of order and revisited.
                w == 0 ? queue.push_front(t) : queue.push_back(t);
            }
        }
    }

    // Searches backwards from the wins over reversed swipes, so one pass gives the distance for
    // every board. Boards that no win reaches stay at kFar, which Measure counts as dead if they
    // were expanded.
    void DistancesToWin() {
        std::vector<std::vector<std::pair<int, int>>> incoming(nodes_.size());
        toWin_.assign(nodes_.size(), kFar);
        std::deque<int> queue;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                const int t = nodes_[i].next[d];
                if (t >= 0)
                    incoming[static_cast<std::size_t>(t)].push_back({static_cast<int>(i), nodes_[i].cost[d]});
                if (t == kWin && nodes_[i].cost[d] < toWin_[i]) toWin_[i] = nodes_[i].cost[d];
            }
        // Boards one free swipe from a win must come before those one counted swipe away, so that
        // the queue starts out sorted.
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (toWin_[i] == 0)
                queue.push_front(static_cast<int>(i));
            else if (toWin_[i] == 1)
                queue.push_back(static_cast<int>(i));
        while (!queue.empty()) {
            const int t = queue.front();
            queue.pop_front();
            for (auto [i, w] : incoming[static_cast<std::size_t>(t)]) {
                if (toWin_[t] + w >= toWin_[i]) continue;
                toWin_[i] = toWin_[t] + w;
                w == 0 ? queue.push_front(i) : queue.push_back(i);
            }
        }
    }

    int Optimum() const { return nodes_.empty() ? kFar : toWin_[0]; }

    // Picks the winning swipe with the lowest total from the start, the first found on a tie, then
    // follows parent_ back to the start, putting each letter in front. The start's parent of -1
    // ends the walk.
    std::string Solution() const {
        int best = kFar, node = -1, swipe = -1;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (int d = 0; d < 4; ++d)
                if (nodes_[i].next[d] == kWin && fromStart_[i] + nodes_[i].cost[d] < best)
                    best = fromStart_[i] + nodes_[i].cost[d], node = static_cast<int>(i), swipe = d;
        std::string swipes(1, kLetters[swipe]);
        for (int i = node; parent_[static_cast<std::size_t>(i)].first >= 0;
             i = parent_[static_cast<std::size_t>(i)].first)
            swipes.insert(swipes.begin(), kLetters[parent_[static_cast<std::size_t>(i)].second]);
        return swipes;
    }

    int OptimalFirstSwipes(int optimum) const {
        int n = 0;
        for (int d = 0; d < 4; ++d) {
            const int t = nodes_[0].next[d], w = nodes_[0].cost[d];
            // A free swipe that leaves the start board as it is would also add up to the optimum,
            // so targets equal to 0 are not counted.
            if ((t == kWin && w == optimum) || (t >= 0 && t != 0 && w + toWin_[t] == optimum)) ++n;
        }
        return n;
    }

    // A player who does not think: any swipe that changes the board, at random.
    double RandomWin(int swipes) const {
        // After k rounds p[i] is the chance to win from board i within k swipes, free ones
        // included. Each round reads only the previous one, hence two arrays that are swapped.
        std::vector<double> p(nodes_.size(), 0.0), q(nodes_.size(), 0.0);
        for (int k = 0; k < swipes; ++k) {
            for (std::size_t i = 0; i < nodes_.size(); ++i) {
                double sum = 0;
                int options = 0;
                for (int d = 0; d < 4; ++d) {
                    const int t = nodes_[i].next[d];
                    // A swipe that changes nothing is not among the choices: if one swipe stays
                    // put, one wins and two lose, the chance is 1/3, not 1/4.
                    if (t == static_cast<int>(i)) continue;
                    ++options;
                    sum += t == kWin ? 1.0 : t == kLost ? 0.0 : p[static_cast<std::size_t>(t)];
                }
                q[i] = options ? sum / options : 0.0;
            }
            std::swap(p, q);
        }
        return p.empty() ? 0 : p[0];
    }

    const GridModel& model_;
    const ModelSolver::Options& options_;
    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> index_;
    std::vector<int> fromStart_, toWin_;
    std::vector<std::pair<int, int>> parent_;
    bool exhausted_ = false;
};

} // namespace

ModelSolver::Result ModelSolver::Solve(const GridModel& model, const Options& options) {
    return BoardGraph(model, options).Measure();
}
