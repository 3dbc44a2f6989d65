/*
 * Wraps one solver call in a scratch file that exists just for that call; a numbered name per
 * proof lets one prover serve many drafts.
 */
#include "tools/levelgen/LevelProver.h"

#include <fstream>

#include <unistd.h>

LevelProver::LevelProver(RealSolver solver) : solver_(std::move(solver)) {
    scratch_ = std::filesystem::temp_directory_path() / ("levelgen-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch_);
}

LevelProver::~LevelProver() {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

// The draft changes only on success. A false return covers both a solver that did not run and a
// board without a solution in maxMoves; why tells them apart.
bool LevelProver::Prove(LevelDraft& draft, int maxMoves, std::string& why) {
    const auto path = scratch_ / ("draft-" + std::to_string(++written_) + ".json");
    LevelDraft board = draft;
    board.optimum.reset();
    board.solution.clear();
    // The scratch file must not claim a shipped level's scene.
    board.scene = "levelgen draft " + std::to_string(written_);
    {
        // The inner scope closes the stream, so the text is on file before the solver reads it.
        std::ofstream out(path, std::ios::binary);
        out << board.ToFileText();
    }
    const RealSolver::Proof proof = solver_.Solve(path.string(), maxMoves);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!proof.ran) return why = proof.error, false;
    if (!proof.solvable)
        return why = "the solver finds no solution within " + std::to_string(maxMoves) + " moves", false;
    draft.optimum = proof.moves;
    draft.solution = proof.swipes;
    return true;
}
