#include "app/DailyMaker.h"

#include "app/GameSetup.h"
#include "board/LevelCode.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kStartFrames = 36000;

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
    return DailyLevel::Proof{result.moves, result.swipes};
}

} // namespace

DailyLevel::Made MakeDailyLevel(DailyLevel::Date date, int workers) {
    RegisterGameBehaviours();
    return DailyLevel::Make(
        date, [workers](const LevelDraft& board, int maxMoves) { return Prove(board, maxMoves, workers); });
}
