/*
 * Draws boards from a seed, keeps those that pass a chain of tests and returns them from easiest
 * to hardest. Generate hands batches of new drafts to threads that run Judge, which solves a
 * board, applies the limits in params_ and, when depth is asked for, calls DeepEnough for the
 * costlier graph figures. Several tests work by comparison: Without and WithoutTaught make a copy
 * lacking one kind of element, and solving that copy shows whether the element counts. SpreadOrder
 * stands apart and orders indexes so that an even spread comes first.
 */
#include "levelgen/LevelGenerator.h"

#include "board/BoardElement.h"
#include "levelgen/CandidateDrawer.h"
#include "levelgen/DepthRules.h"
#include "levelgen/LevelFigures.h"
#include "levelgen/LevelLimits.h"
#include "levelgen/SwipeGraph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

namespace {

using Kind = LevelFile::TileKind;

// The floor element a recipe's feature name stands for, if it is one.
std::optional<Kind> FloorKindOf(const std::string& feature) {
    // Saws lie on edges rather than on the floor, so they give nullopt here. Doors map to their
    // keys, while the door edges themselves are handled in Without.
    if (feature == "walls") return Kind::Wall;
    if (feature == "doors") return Kind::Key;
    if (feature == "spikes") return Kind::Spike;
    if (feature == "buttons") return Kind::DirectionButton;
    if (feature == "groups") return Kind::GroupButton;
    return std::nullopt;
}
bool IsGroupBrick(char c) {
    const BoardElement::BrickRow* brick = BoardElement::ForBrickGlyph(c);
    return brick && brick->group > 0;
}

// Looks for a floor glyph from the list; cells are counted from 1 up to and including the width
// and height.
bool Any(const LevelDraft& d, const std::string& tiles) {
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x)
            if (tiles.find(d.FloorAt(x, y)) != std::string::npos) return true;
    return false;
}

} // namespace

std::optional<ModelSolver::Result> LevelGenerator::Measure(const LevelDraft& draft, int maxStates,
                                                           int maxDepth) {
    std::string error;
    const auto level = draft.Check(error);
    // A draft that fails its check has no result at all, which callers must tell apart from a
    // level that was solved and found unsolvable.
    if (!level) return std::nullopt;
    const GridModel model(*level);
    ModelSolver::Options options;
    options.maxStates = maxStates;
    options.maxDepth = maxDepth;
    return ModelSolver::Solve(model, options);
}

double LevelGenerator::Difficulty(const ModelSolver::Result& r) {
    // The floor of 1e-4 avoids dividing by zero and caps the luck part at about 6.6 points. An
    // optimum of 6, a randomWin of 1/64 and a deadShare of 0.5 give 6 + 3 + 1 = 10.
    const double luck = std::clamp(r.randomWin, 1e-4, 1.0);
    return r.optimum + 0.5 * std::log2(1.0 / luck) + 2.0 * r.deadShare;
}

// Works on a copy, so the caller's draft stays whole. A kind it does not know gives back an equal
// draft.
LevelDraft LevelGenerator::Without(const LevelDraft& draft, const std::string& kind) {
    LevelDraft d = draft;
    auto& edges = d.Edges();
    if (kind == "saws") std::erase_if(edges, [](const LevelDraft::Edge& e) { return !e.door; });
    if (kind == "doors") std::erase_if(edges, [](const LevelDraft::Edge& e) { return e.door; });
    const std::optional<Kind> removed = FloorKindOf(kind);
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x) {
            const BoardElement* element = BoardElement::ForGlyph(d.FloorAt(x, y));
            if (removed && element && element->tile.kind == *removed)
                d.SetFloor(x, y, BoardElement::GlyphOf(Kind::Floor));
            // Group bricks go together with their buttons and the group list, so none of the three
            // is left behind without the others.
            if (kind == "groups" && IsGroupBrick(d.BrickAt(x, y))) d.SetBrick(x, y, '.');
        }
    if (kind == "groups") d.Groups().clear();
    return d;
}

bool LevelGenerator::InFrontClear(const LevelDraft& d) {
    // The Inner test comes first, so cells outside the inner board are not looked up and count as
    // low.
    const auto tall = [&](int x, int y) {
        return d.Inner(x, y) &&
               (d.FloorAt(x, y) == BoardElement::GlyphOf(Kind::Wall) || d.BrickAt(x, y) != '.');
    };
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x) {
            const BoardElement* e = BoardElement::ForGlyph(d.FloorAt(x, y));
            const Kind kind = e ? e->tile.kind : Kind::Floor;
            // Any floor element other than plain floor or wall needs the cell in row y - 1 free of
            // walls and bricks.
            if (kind != Kind::Floor && kind != Kind::Wall && tall(x, y - 1)) return false;
        }
    // An edge on side E is tested against two cells of row y - 1: one at (3, 4) needs (3, 3) and
    // (4, 3) clear. An edge on another side is tested against its own cell.
    for (const auto& e : d.Edges())
        if (tall(e.x, e.side == 'E' ? e.y - 1 : e.y) || (e.side == 'E' && tall(e.x + 1, e.y - 1)))
            return false;
    return true;
}

// Returns the names that Without accepts, in a fixed order. A key with no door, or a door with no
// key, is enough to report doors.
std::vector<std::string> LevelGenerator::KindsPresent(const LevelDraft& d) {
    std::vector<std::string> kinds;
    bool saws = false, doors = false;
    for (const auto& e : d.Edges())
        (e.door ? doors : saws) = true;
    if (Any(d, "#")) kinds.push_back("walls");
    if (saws) kinds.push_back("saws");
    if (doors || Any(d, "k")) kinds.push_back("doors");
    if (Any(d, "^_")) kinds.push_back("spikes");
    if (Any(d, "LRUD")) kinds.push_back("buttons");
    if (Any(d, "123456789")) kinds.push_back("groups");
    return kinds;
}

// Differs from Without in what it leaves standing: doors stay while their keys go, spikes turn
// into walls instead of floor, and groups lose their buttons but keep their bricks. Saws and
// buttons are simply removed.
std::optional<LevelDraft> LevelGenerator::WithoutTaught(const LevelDraft& draft, const std::string& teaches) {
    if (teaches == "saws" || teaches == "buttons") return Without(draft, teaches);
    LevelDraft d = draft;
    bool changed = false;
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x) {
            using Kind = LevelFile::TileKind;
            const char f = d.FloorAt(x, y);
            const BoardElement* element = BoardElement::ForGlyph(f);
            const Kind kind = element ? element->tile.kind : Kind::Floor;
            // Doors that never open; spikes that never let a brick by; groups never pushed.
            const char now = teaches == "doors" && kind == Kind::Key      ? BoardElement::GlyphOf(Kind::Floor)
                             : teaches == "spikes" && kind == Kind::Spike ? BoardElement::GlyphOf(Kind::Wall)
                             : teaches == "groups" && kind == Kind::GroupButton
                                 ? BoardElement::GlyphOf(Kind::Floor)
                                 : f;
            if (now != f) d.SetFloor(x, y, now), changed = true;
        }
    // With nothing replaced the copy would equal the draft and the comparison would say nothing,
    // so there is no result.
    if (!changed) return std::nullopt;
    return d;
}

bool LevelGenerator::Matters(const LevelDraft& draft, const std::string& kind,
                             const ModelSolver::Result& base) {
    // Three swipes past the old optimum are enough here, as any change of the optimum already
    // counts as mattering.
    const auto without = Measure(Without(draft, kind), 20000, base.optimum + 3);
    // If the draft does not even pass its check without this kind, the kind is needed.
    if (!without) return true;
    return without->solvable != base.solvable || without->optimum != base.optimum;
}

std::optional<LevelGenerator::Candidate> LevelGenerator::Judge(LevelDraft draft) const {
    // Deep enough for the random player's optimum + 2 swipes and a spare.
    const auto r = Measure(draft, std::max(params_.maxStates * 20, 2000), params_.optimum.hi + 3);
    if (!r || !r->solvable || r->exhausted) return std::nullopt;
    // These tests only read the result already at hand, so they come before Matters and
    // DeepEnough, which solve further boards.
    if (!params_.optimum.Contains(r->optimum)) return std::nullopt;
    if (r->statesWithinOptimum > params_.maxStates) return std::nullopt;
    if (r->randomWin > params_.maxRandomWin) return std::nullopt;
    if (r->optimalFirstSwipes > params_.maxOptimalFirst) return std::nullopt;
    if (!InFrontClear(draft)) return std::nullopt;
    for (const std::string& kind : params_.require)
        if (!Matters(draft, kind, *r)) return std::nullopt;
    // DeepEnough overwrites this value when it accepts, so the minimum below is held against the
    // figures' score with depth on and the solver's score with it off.
    double difficulty = Difficulty(*r);
    if (params_.depth) {
        std::string error;
        const auto level = draft.Check(error);
        if (!level || !DeepEnough(draft, *level, *r, difficulty)) return std::nullopt;
    }
    if (difficulty < params_.minDifficulty) return std::nullopt;
    // The draft is moved only here, after the last test that reads it.
    Candidate c{std::move(draft), *r, difficulty};
    return c;
}

bool LevelGenerator::DeepEnough(const LevelDraft& draft, const LevelFile& level, const ModelSolver::Result& r,
                                double& difficulty) const {
    const int optimum = r.optimum;
    // Without a turn limit, patterns get two swipes of slack: an optimum of 6 gives a limit of 8,
    // and the graph below is built to depth 9.
    const int limit = params_.turnLimit ? LevelLimits::TurnLimit(optimum) : optimum + 2;
    const GridModel model(level);
    const SwipeGraph graph = SwipeGraph::FromModel(model, std::max(limit, optimum + 2) + 1, 4000);
    const auto solutions = graph.OptimalSolutions(2000);
    // Compared in canonical form, so a used solution that is merely turned or mirrored is refused
    // as well.
    if (solutions.empty() || params_.usedSolutions.contains(LevelFigures::Canonical(solutions.front())))
        return false;
    const LevelFigures f = LevelFigures::Measure(graph, solutions.front(), optimum, limit);
    nlohmann::ordered_json measures = f.ToJson();
    nlohmann::ordered_json elements = nlohmann::ordered_json::object();
    for (const std::string& kind : KindsPresent(draft)) {
        std::string error;
        const auto without = LevelGenerator::Without(draft, kind).Check(error);
        // A kind whose removal makes the draft invalid gets no entry in elements.
        if (!without) continue;
        const SwipeGraph g = SwipeGraph::FromModel(GridModel(*without), optimum, 4000);
        // An element counts if removing it changes the optimum or the list of shortest solutions,
        // so it may matter even when the length stays the same.
        elements[kind] = g.Optimum() != std::optional<int>(optimum) || g.OptimalSolutions(2000) != solutions;
    }
    measures["elements"] = std::move(elements);
    if (!params_.teaches.empty()) {
        const auto taught = WithoutTaught(draft, params_.teaches);
        std::string error;
        const auto without = taught ? taught->Check(error) : std::nullopt;
        // A level meant to teach something is refused if that thing is absent or if the draft is
        // invalid once it is disabled.
        if (!without) return false;
        const SwipeGraph g =
            SwipeGraph::FromModel(GridModel(*without), TaughtBound(params_.teaches, optimum), 20000);
        const auto best = g.Optimum();
        // A graph that was cut short cannot rule out a win, so it is reported as solvable.
        const bool solvable = (best && *best <= TaughtBound(params_.teaches, optimum)) || !g.Whole();
        measures["withoutNew"] = {{"kind", params_.teaches}, {"solvable", solvable}};
    }
    DepthRules::Place place;
    place.chapterFirst = params_.first;
    place.tense = params_.tense;
    // Accepts only when no rule is reported as broken; until then the caller's difficulty is left
    // alone.
    if (!DepthRules::Broken(measures, solutions.front(), optimum, place).empty()) return false;
    difficulty = f.Difficulty();
    return true;
}

// Boards are drawn in one sequence from the seed and judged in parallel
// batches, kept in the order they were drawn, so a seed always gives the
// same candidates however many cores judge them.
std::vector<LevelGenerator::Candidate> LevelGenerator::Generate(std::ostream& log) const {
    CandidateDrawer drawer(params_, params_.seed);
    std::vector<Candidate> found;
    std::set<std::string> seen;
    // Collects twelve candidates for each level wanted but at least 24: a count of 1 gives 24, a
    // count of 5 gives 60.
    const int enough = std::max(params_.count * 12, 24);
    // Four at most: each candidate the batch keeps goes on to solver processes of its own.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    int attempt = 0;
    while (attempt < params_.attempts && static_cast<int>(found.size()) < enough) {
        std::vector<LevelDraft> batch;
        for (; attempt < params_.attempts && batch.size() < workers * 4; ++attempt) {
            LevelDraft draft = drawer.Draw();
            // A repeated board is dropped but still uses up an attempt, so the loop ends even if
            // the drawer keeps giving the same boards.
            if (seen.insert(draft.ToFileText()).second) batch.push_back(std::move(draft));
        }
        // One slot per board: a thread writes only the slot whose index it took, so the results
        // need no lock and keep the order of drawing.
        std::vector<std::optional<Candidate>> judged(batch.size());
        // The atomic counter gives each index to one thread, and a thread stops once its index is
        // past the end.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                for (std::size_t i; (i = next++) < batch.size();)
                    judged[i] = Judge(batch[i]);
            });
        // The threads hold references to batch, judged and next, so they must finish before the
        // results are read and these locals go away.
        for (auto& t : threads)
            t.join();
        // A batch can bring more candidates than are needed, so the cap is tested again here, in
        // drawing order.
        for (auto& c : judged)
            if (c && static_cast<int>(found.size()) < enough) found.push_back(std::move(*c));
    }
    log << "levelgen: " << found.size() << " candidates from " << attempt << " boards\n";
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.difficulty < b.difficulty; });
    return found;
}

// Returns each index below n once, the evenly spread picks first. For n = 10 and count = 4 it
// starts 0, 3, 6, 9 and goes on 1, 2, 4, 5, 7, 8.
std::vector<std::size_t> LevelGenerator::SpreadOrder(std::size_t n, int count) {
    std::vector<std::size_t> order;
    std::vector<bool> taken(n, false);
    // The n > 0 test also keeps the unsigned n - 1 from wrapping round.
    for (int i = 0; i < count && n > 0; ++i) {
        // A single pick takes the middle, index 2 of 5, which also avoids dividing by count - 1 =
        // 0.
        const double at = count == 1 ? (n - 1) / 2.0 : static_cast<double>(n - 1) * i / (count - 1);
        const auto k = static_cast<std::size_t>(std::lround(at));
        // With more picks than items some round to the same index: n = 2 and count = 3 give 0, 1,
        // 1, and the repeat is skipped.
        if (!taken[k]) order.push_back(k), taken[k] = true;
    }
    for (std::size_t k = 0; k < n; ++k)
        if (!taken[k]) order.push_back(k);
    return order;
}
