#include "app/DailyMaker.h"

#include "app/GameSetup.h"
#include "app/SolverGraphJson.h"
#include "board/LevelCode.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "levelgen/DepthRules.h"
#include "levelgen/LevelFigures.h"
#include "levelgen/SwipeGraph.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kStartFrames = 36000;
// As far as the packs' judge maps a level's boards.
constexpr int kExploredMoves = 30;
constexpr int kExploredBoards = 3000;

// The quick model judged the board; where it and the real board differ (a
// first swipe that loses on the real board alone, say), the real board's
// figures decide, as they do for the shipped levels. Whether each element
// matters stays the model's verdict: taking every kind away in turn would
// cost a search each.
bool KeepsTheRulesOnTheRealBoard(LevelRunner& run, const Solver::Result& proof, int workers) {
    Solver::Options options;
    options.maxMoves = kExploredMoves;
    options.maxStates = kExploredBoards;
    options.workers = workers;
    options.explore = true;
    const Solver::Result explored = Solver::Solve(run, options);
    if (!explored.failure.empty()) return false;
    std::string error;
    const std::optional<SwipeGraph> graph =
        SwipeGraph::FromSolver(nlohmann::json(SolverGraphJson(explored.graph)), error);
    if (!graph) return false;
    const LevelFigures figures = LevelFigures::Measure(*graph, proof.swipes, proof.moves, proof.moves + 2);
    return DepthRules::Broken(figures.ToJson(), proof.swipes, proof.moves, {}).empty();
}

// The board goes to the runner as its level code, so the solver's workers load the very same board.
std::optional<DailyLevel::Proof> Prove(const LevelDraft& board, int maxMoves, int workers) {
    std::string error;
    const std::optional<LevelFile> file = board.Check(error);
    const std::optional<std::string> code = file ? LevelCode::Encode(*file, error) : std::nullopt;
    if (!code) return std::nullopt;
    Engine engine;
    LevelRunner run(engine);
    ContentErrors errors;
    if (run.Load(*code, errors) != LevelRunner::LoadResult::Loaded || !run.RunUntilStarted(kStartFrames))
        return std::nullopt;
    Solver::Options options;
    options.maxMoves = maxMoves;
    options.workers = workers;
    const Solver::Result result = Solver::Solve(run, options);
    if (!result.failure.empty() || !result.solvable) return std::nullopt;
    if (!KeepsTheRulesOnTheRealBoard(run, result, workers)) return std::nullopt;
    return DailyLevel::Proof{result.moves, result.swipes};
}

} // namespace

DailyLevel::Made MakeDailyLevel(DailyLevel::Date date, int workers) {
    RegisterGameBehaviours();
    return DailyLevel::Make(
        date, [workers](const LevelDraft& board, int maxMoves) { return Prove(board, maxMoves, workers); });
}
