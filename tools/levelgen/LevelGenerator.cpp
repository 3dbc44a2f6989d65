/*
 * Finds levels worth keeping by drawing many boards and judging them with the quick model.
 * Generate draws and removes duplicates, Judge filters by the limits in params_, and the survivors
 * are sorted by Difficulty so that Spread can pick evenly across the range. Measure is the shared
 * way into the model, and Without supports the question whether a kind of element changes a level
 * at all.
 */
#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/CandidateDrawer.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

namespace {

bool IsButton(char c) { return c == 'L' || c == 'R' || c == 'U' || c == 'D'; }
bool IsDigit(char c) { return c >= '1' && c <= '9'; }

} // namespace

// Empty means the draft failed its check, not that it has no solution; an unsolvable board still
// gives a Result. maxStates bounds the search.
std::optional<ModelSolver::Result> LevelGenerator::Measure(const LevelDraft& draft, int maxStates) {
    std::string error;
    const auto level = draft.Check(error);
    if (!level) return std::nullopt;
    const GridModel model(*level);
    ModelSolver::Options options;
    options.maxStates = maxStates;
    return ModelSolver::Solve(model, options);
}

double LevelGenerator::Difficulty(const ModelSolver::Result& r) {
    // The floor keeps log2 finite when random play never wins, and limits that term to about 6.6.
    // An optimum of 10, a random win of 1/64 and a dead share of 0.5 give 10 + 3 + 1 = 14.
    const double luck = std::clamp(r.randomWin, 1e-4, 1.0);
    return r.optimum + 0.5 * std::log2(1.0 / luck) + 2.0 * r.deadShare;
}

// Works on a copy and turns the kind's cells into plain floor. Doors take their keys along, and
// groups go from floor, bricks and the group list together so that none refers to another. An
// unknown kind leaves the copy unchanged.
LevelDraft LevelGenerator::Without(const LevelDraft& draft, const std::string& kind) {
    LevelDraft d = draft;
    auto& edges = d.Edges();
    if (kind == "saws") std::erase_if(edges, [](const LevelDraft::Edge& e) { return !e.door; });
    if (kind == "doors") std::erase_if(edges, [](const LevelDraft::Edge& e) { return e.door; });
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x) {
            const char f = d.FloorAt(x, y);
            const bool gone = (kind == "walls" && f == '#') || (kind == "doors" && f == 'k') ||
                              (kind == "spikes" && (f == '^' || f == '_')) || (kind == "buttons" && IsButton(f)) ||
                              (kind == "groups" && IsDigit(f));
            if (gone) d.SetFloor(x, y, '.');
            if (kind == "groups" && IsDigit(d.BrickAt(x, y))) d.SetBrick(x, y, '.');
        }
    if (kind == "groups") d.Groups().clear();
    return d;
}

// Compares solvability and optimum, not the route: 12 swipes with and without saws means the saws
// do not matter. A board that is refused without the kind counts as needing it.
bool LevelGenerator::Matters(const LevelDraft& draft, const std::string& kind, const ModelSolver::Result& base) {
    const auto without = Measure(Without(draft, kind));
    if (!without) return true;
    return without->solvable != base.solvable || without->optimum != base.optimum;
}

std::optional<LevelGenerator::Candidate> LevelGenerator::Judge(LevelDraft draft) const {
    // The search may go well past the limit tested below: a maxStates of 300 allows 6000 boards,
    // and 50 allows 2000. A search that still runs out is refused, since its figures would be
    // partial.
    const auto r = Measure(draft, std::max(params_.maxStates * 20, 2000));
    if (!r || !r->solvable || r->exhausted) return std::nullopt;
    if (!params_.optimum.Contains(r->optimum)) return std::nullopt;
    if (r->statesWithinOptimum > params_.maxStates) return std::nullopt;
    if (r->randomWin > params_.maxRandomWin) return std::nullopt;
    if (r->optimalFirstSwipes > params_.maxOptimalFirst) return std::nullopt;
    // Comes last because each required kind costs another full solve.
    for (const std::string& kind : params_.require)
        if (!Matters(draft, kind, *r)) return std::nullopt;
    Candidate c{std::move(draft), *r, Difficulty(*r)};
    return c;
}

std::vector<LevelGenerator::Candidate> LevelGenerator::Generate(std::ostream& log) const {
    CandidateDrawer drawer(params_, params_.seed);
    std::vector<Candidate> found;
    std::set<std::string> seen;
    // Collects a surplus to choose from: a count of 5 aims for 60 candidates, a count of 1 for 24.
    const int enough = std::max(params_.count * 12, 24);
    int attempt = 0;
    for (; attempt < params_.attempts && static_cast<int>(found.size()) < enough; ++attempt) {
        LevelDraft draft = drawer.Draw();
        // Boards are the same when their file text is; a repeat still uses up an attempt, so the
        // loop ends even if drawing yields nothing new.
        if (!seen.insert(draft.ToFileText()).second) continue;
        if (auto c = Judge(std::move(draft))) found.push_back(std::move(*c));
    }
    log << "levelgen: " << found.size() << " candidates from " << attempt << " boards\n";
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.difficulty < b.difficulty; });
    return found;
}

std::vector<LevelGenerator::Candidate> LevelGenerator::Spread(std::vector<Candidate> candidates, int count) {
    if (static_cast<int>(candidates.size()) <= count) return candidates;
    std::vector<Candidate> picked;
    const double n = static_cast<double>(candidates.size() - 1);
    for (int i = 0; i < count; ++i) {
        // Eleven candidates and a count of 3 give the indices 0, 5 and 10; a count of 1 takes the
        // middle. There are more candidates than picks here, so positions lie over 1 apart and no
        // index repeats, which the move below relies on.
        const double at = count == 1 ? n / 2 : n * i / (count - 1);
        picked.push_back(std::move(candidates[static_cast<std::size_t>(std::lround(at))]));
    }
    return picked;
}
