/*
 * Runs the real solver on a level and on altered copies of it, and condenses the answers into the
 * draft's measures. Measure explores the level itself first, because the optimum found there sets
 * the turn limit and bounds the later runs. Explore does the file handling for all of them,
 * through numbered files in a scratch directory that lives as long as the judge.
 */
#include "tools/levelgen/LevelJudge.h"

#include "board/BoardElement.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelLimits.h"
#include "levelgen/SwipeGraph.h"
#include "tools/levelgen/PackCatalogue.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

namespace {

// Enough shortest solutions to tell two levels apart.
constexpr std::size_t kSolutionCap = 4000;

// Gives judges in one process separate scratch directories, also when they are made on different
// threads; the process id separates processes.
std::atomic<int> judges{0};

} // namespace

LevelJudge::LevelJudge(RealSolver solver, Options options) : solver_(std::move(solver)), options_(options) {
    scratch_ = std::filesystem::temp_directory_path() /
               ("levelgen-judge-" + std::to_string(getpid()) + "-" + std::to_string(judges++));
    std::filesystem::create_directories(scratch_);
}

LevelJudge::~LevelJudge() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

std::optional<RealSolver::Exploration> LevelJudge::Explore(const LevelDraft& draft, int maxMoves,
                                                           std::string& why) {
    const auto path = scratch_ / ("board-" + std::to_string(++written_) + ".json");
    // Clears the recorded results on a copy, so the solver gets the bare board and the caller's
    // draft stays as it was. The scene name includes the directory and number to keep it distinct
    // between runs.
    LevelDraft board = draft;
    board.optimum.reset();
    board.solution.clear();
    board.measures = nlohmann::ordered_json();
    board.scene = "levelgen judge " + scratch_.filename().string() + " " + std::to_string(written_);
    // The temporary stream closes here, before the solver opens the file.
    std::ofstream(path, std::ios::binary) << board.ToFileText();
    auto e = solver_.Explore(path.string(), maxMoves, options_.maxStates, options_.workers);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!e) why = solver_.Binary() + " solve --graph failed";
    return e;
}

// Writes to the draft only after every exploration has succeeded, so on false the draft is
// unchanged and why holds the reason.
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
    // An explicit limit wins, then the pack's turn limit, then two spare swipes: an optimum of 12
    // gives 14.
    const int limit = setting.limit > 0   ? setting.limit
                      : setting.turnLimit ? LevelLimits::TurnLimit(optimum)
                                          : optimum + 2;
    const LevelFigures figures = LevelFigures::Measure(*graph, solution, optimum, limit);
    nlohmann::ordered_json measures = figures.ToJson();

    const auto solutions = graph->OptimalSolutions(kSolutionCap);
    nlohmann::ordered_json elements = nlohmann::ordered_json::object();
    for (const std::string& kind : LevelGenerator::KindsPresent(draft)) {
        // Searching as far as the old optimum is enough. If the level now needs more swipes, no
        // solution turns up and the kind counts as making a difference.
        const auto without = Explore(LevelGenerator::Without(draft, kind), optimum, why);
        if (!without) return false;
        const auto g = SwipeGraph::FromSolver(without->graph, error);
        if (!g) return why = error, false;
        // All three must hold for the kind to be idle. With the same optimum but other shortest
        // solutions, elements[kind] is still true.
        const bool same = without->proof.solvable && without->proof.moves == optimum &&
                          g->OptimalSolutions(kSolutionCap) == solutions;
        elements[kind] = !same;
    }
    measures["elements"] = std::move(elements);
    if (setting.first) measures["first"] = true;
    if (!setting.teaches.empty())
        if (const auto taught = LevelGenerator::WithoutTaught(draft, setting.teaches)) {
            const auto without = Explore(*taught, LevelGenerator::TaughtBound(setting.teaches, optimum), why);
            if (!without) return false;
            // A graph that does not state whether it is whole is taken as whole.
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
