#include "board/UndoHistory.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

UndoHistory::UndoHistory(World& world) : world_(world) {
    Board& board = world.System<Board>();
    // A finished level is over for good: its steps would lead back into it.
    board.onLevelFinished.AddListener([this] { steps_.clear(), pending_ = 0; }, this);
}

UndoHistory::~UndoHistory() = default;

UndoHistory& UndoHistory::Of(World& world) {
    return world.System<UndoHistory>();
}

bool UndoHistory::LevelOver() const {
    const Board& board = world_.System<Board>();
    return !board.IsInitialized() || board.ActiveBricksCount() == 0;
}

int UndoHistory::Steps() const {
    if (!Offered() || LevelOver()) return 0;
    return static_cast<int>(steps_.size()) - pending_;
}

bool UndoHistory::Request() {
    if (Steps() <= 0) return false;
    ++pending_;
    return true;
}

BoardSnapshot* UndoHistory::Snapshot() {
    if (!snapshot_) {
        snapshot_ = std::make_unique<BoardSnapshot>(world_);
        if (!snapshot_->SetUpError().empty())
            Log::Warning("undo is not kept for this level: " + snapshot_->SetUpError());
    }
    return snapshot_->SetUpError().empty() ? snapshot_.get() : nullptr;
}

// The steps of a level outlive its scene only through a restart; the new
// scene's objects are indexed as the old ones were, so the boards fit.
void UndoHistory::LevelStarted() {
    snapshot_.reset();
    beforeSwipe_.reset();
    pending_ = 0;
    const bool restarted = !restartedScene_.empty() && restartedScene_ == world_.SceneName();
    if (!restarted)
        steps_.clear();
    else if (beforeRestart_)
        steps_.push_back(std::move(*beforeRestart_));
    beforeRestart_.reset();
    restartedScene_.clear();
}

void UndoHistory::BeforeSwipe() {
    beforeSwipe_.reset();
    if (!Offered() || LevelOver()) return;
    std::string error;
    beforeSwipe_ = TakeStep(error);
    movesBeforeSwipe_ = world_.System<Board>().MovesCount();
    if (!beforeSwipe_) Log::Warning("undo cannot keep the board before this swipe: " + error);
}

void UndoHistory::AfterSwipe() {
    if (world_.System<Board>().MovesCount() == movesBeforeSwipe_) return;
    if (beforeSwipe_)
        steps_.push_back(std::move(*beforeSwipe_));
    else
        steps_.clear(); // a step missing would make the next undo skip a move
    beforeSwipe_.reset();
}

// Every step asked for while the bricks moved is taken at once: the board
// goes straight to the earliest of them.
void UndoHistory::StepBack() {
    const std::size_t asked = static_cast<std::size_t>(pending_);
    pending_ = 0;
    if (asked == 0 || asked > steps_.size() || LevelOver()) return;
    BoardSnapshot* snapshot = Snapshot();
    if (!snapshot) return;
    const Step step = std::move(steps_[steps_.size() - asked]);
    steps_.resize(steps_.size() - asked);
    std::string error;
    if (!snapshot->Restore(step.board, error)) {
        Log::Error("undo could not put the board back: " + error);
        steps_.clear();
        return;
    }
    if (BrickCutGame* game = world_.System<Board>().game.get()) game->playedSwipes = step.swipes;
    onUndone.Raise();
}

void UndoHistory::KeepBeforeRestart() {
    restartedScene_ = world_.SceneName();
    beforeRestart_.reset();
    if (!Offered() || world_.System<Board>().MovesCount() == 0) return;
    std::string error;
    beforeRestart_ = TakeStep(error);
}

std::optional<UndoHistory::Step> UndoHistory::TakeStep(std::string& error) {
    BoardSnapshot* snapshot = Snapshot();
    if (!snapshot) return error = snapshot_->SetUpError(), std::nullopt;
    std::optional<std::string> board = snapshot->Take(error);
    if (!board) return std::nullopt;
    const BrickCutGame* game = world_.System<Board>().game.get();
    return Step{std::move(*board), game ? game->playedSwipes : std::string()};
}
