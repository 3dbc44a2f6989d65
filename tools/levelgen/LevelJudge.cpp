#include "tools/levelgen/LevelJudge.h"

#include "board/BoardElement.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/PackCatalogue.h"
#include "tools/levelgen/SwipeGraph.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace {

// Enough shortest solutions to tell two levels apart.
constexpr std::size_t kSolutionCap = 4000;

std::atomic<int> judges{0};

bool Any(const LevelDraft& d, const std::string& tiles) {
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x)
            if (tiles.find(d.FloorAt(x, y)) != std::string::npos) return true;
    return false;
}

} // namespace

LevelJudge::LevelJudge(RealSolver solver, Options options) : solver_(std::move(solver)), options_(options) {
    scratch_ = std::filesystem::temp_directory_path() /
               ("levelgen-judge-" + std::to_string(getpid()) + "-" + std::to_string(judges++));
    std::filesystem::create_directories(scratch_);
}

LevelJudge::~LevelJudge() {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

std::vector<std::string> LevelJudge::KindsPresent(const LevelDraft& d) {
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

std::optional<LevelDraft> LevelJudge::WithoutTaught(const LevelDraft& draft, const std::string& teaches) {
    if (teaches == "saws" || teaches == "buttons") return LevelGenerator::Without(draft, teaches);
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
    if (!changed) return std::nullopt;
    return d;
}

std::optional<RealSolver::Exploration> LevelJudge::Explore(const LevelDraft& draft, int maxMoves,
                                                           std::string& why) {
    const auto path = scratch_ / ("board-" + std::to_string(++written_) + ".json");
    LevelDraft board = draft;
    board.optimum.reset();
    board.solution.clear();
    board.measures = nlohmann::ordered_json();
    board.scene = "levelgen judge " + scratch_.filename().string() + " " + std::to_string(written_);
    std::ofstream(path, std::ios::binary) << board.ToFileText();
    auto e = solver_.Explore(path.string(), maxMoves, options_.maxStates, options_.workers);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!e) why = solver_.Binary() + " solve --graph failed";
    return e;
}

bool LevelJudge::Measure(LevelDraft& draft, const Setting& setting, std::string& why) {
    const auto level = Explore(draft, options_.maxMoves, why);
    if (!level) return false;
    std::string error;
    const auto graph = SwipeGraph::FromSolver(level->graph, error);
    if (!graph) return why = error, false;
    if (!level->proof.solvable) return why = "the real board finds no solution", false;
    // The search expands boards cheapest first, so a bound on boards cuts
    // it beyond the optimum it found; the shipped-level check proves it again.
    const int optimum = level->proof.moves;
    const std::string solution = level->proof.swipes;
    const int limit = setting.limit > 0   ? setting.limit
                      : setting.turnLimit ? PackCatalogue::TurnLimit(optimum)
                                          : optimum + 2;
    const LevelFigures figures = LevelFigures::Measure(*graph, solution, optimum, limit);
    nlohmann::ordered_json measures = figures.ToJson();

    const auto solutions = graph->OptimalSolutions(kSolutionCap);
    nlohmann::ordered_json elements = nlohmann::ordered_json::object();
    for (const std::string& kind : KindsPresent(draft)) {
        const auto without = Explore(LevelGenerator::Without(draft, kind), optimum, why);
        if (!without) return false;
        const auto g = SwipeGraph::FromSolver(without->graph, error);
        if (!g) return why = error, false;
        const bool same = without->proof.solvable && without->proof.moves == optimum &&
                          g->OptimalSolutions(kSolutionCap) == solutions;
        elements[kind] = !same;
    }
    measures["elements"] = std::move(elements);
    if (setting.first) measures["first"] = true;
    if (!setting.teaches.empty())
        if (const auto taught = WithoutTaught(draft, setting.teaches)) {
            const auto without = Explore(*taught, TaughtBound(setting.teaches, optimum), why);
            if (!without) return false;
            const bool whole = without->graph.value("whole", true);
            // Not proved unsolvable counts as solvable.
            measures["withoutNew"] = {{"kind", setting.teaches},
                                      {"solvable", without->proof.solvable || !whole}};
        }
    draft.optimum = optimum;
    draft.solution = solution;
    draft.measures = std::move(measures);
    return true;
}
