/*
 * Takes a level from a string to a running board in a fixed order: Load turns the string into a
 * scene and switches the world to it, RunUntilStarted steps frames until the board is initialised,
 * and after that swipes alternate with RunUntilRest or RunUntilSettled. The outcome is counted by
 * two board listeners, and the run loops and CurrentStatus read those counts. One frame total runs
 * through the loops and RunFrame and is not reset by Load, so a `maxFrames` limit is held against
 * the total since construction, not against a single call.
 */
#include "board/LevelRunner.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/LevelCode.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"

#include <filesystem>

namespace {

// Screen-space unit vectors of the four swipes (x to the right, y up).
Vec2 ScreenDirection(Brick::Direction d) {
    switch (d) {
    case Brick::Direction::Up:
        return {0, 1};
    case Brick::Direction::Right:
        return {1, 0};
    case Brick::Direction::Down:
        return {0, -1};
    case Brick::Direction::Left:
        return {-1, 0};
    case Brick::Direction::None:
        break;
    }
    return {0, 0};
}

// The error_code form makes text that cannot be looked up as a path, such as a very long level
// code, count as no file instead of throwing.
bool IsLevelFile(const std::string& level) {
    std::error_code ec;
    return std::filesystem::is_regular_file(level, ec);
}

} // namespace

// Attached once and not again in Load, so the counts rely on the same Board system serving level
// after level.
LevelRunner::LevelRunner(Engine& engine) : engine_(engine) {
    board().onLevelFinished.AddListener([this] { ++finished_; }, this);
    board().onLevelFailed.AddListener([this](Board::FailReason) { ++failed_; }, this);
}

// Both listeners capture `this`, so they have to go before the runner does. The engine must
// outlive the runner, as the board is reached through it.
LevelRunner::~LevelRunner() {
    board().onLevelFinished.RemoveListenersOf(this);
    board().onLevelFailed.RemoveListenersOf(this);
}

LevelRunner::LoadResult LevelRunner::Load(const std::string& level, ContentErrors& errors) {
    level_ = level;
    ContentLibrary& content = engine_.content();
    std::string scene = level;
    // The levels folder is added only when asked for a name nothing else
    // knows, so loading level after level adds it once.
    if (!IsLevelFile(level) && !engine_.world().CanLoadScene(level))
        LevelSceneBuilder::AddLevelScenes(content);
    // Order decides what a string means: an existing file wins over a scene of the same name, and
    // a level code is tried last, when the levels folder did not supply the name either.
    if (IsLevelFile(level)) {
        auto file = LevelFile::Load(level, errors);
        if (!file) return LoadResult::BadLevel;
        scene = file->SceneName();
        content.AddScene(scene, LevelSceneBuilder::BuildScene(*file));
    } else if (!engine_.world().CanLoadScene(level)) {
        const LevelCode::Reading code = LevelCode::Decode(level);
        if (!code.level) {
            errors.push_back(ContentError{level, "",
                                          "is neither a level file nor a scene that can be loaded, and as a "
                                          "level code it " +
                                              code.reason});
            // Text that could never be a code was most likely a mistyped name or path.
            const bool codeLike = code.refusal != LevelCode::Refusal::BadCharacter &&
                                  code.refusal != LevelCode::Refusal::Empty &&
                                  code.refusal != LevelCode::Refusal::TooLong;
            // A refusal for other reasons than these three still looked like a code, so it counts
            // as a bad level rather than a name that was not found.
            return codeLike ? LoadResult::BadLevel : LoadResult::NotFound;
        }
        scene = code.level->SceneName();
        content.AddScene(scene, LevelSceneBuilder::BuildScene(*code.level));
    }
    const ContentErrors loadErrors = engine_.world().LoadSceneNow(scene);
    if (!loadErrors.empty()) {
        errors.insert(errors.end(), loadErrors.begin(), loadErrors.end());
        return LoadResult::BadLevel;
    }
    const auto games = engine_.world().FindAll<BrickCutGame>();
    if (games.size() != 1) {
        errors.push_back(ContentError{scene, "",
                                      "a level scene holds exactly one BrickCutGame; this one has " +
                                          std::to_string(games.size())});
        return LoadResult::BadLevel;
    }
    game_ = games.front();
    // Done after the load, so what the board announced for the previous level is not counted
    // against the new one.
    ForgetOutcome();
    return LoadResult::Loaded;
}

// At least one frame runs before the board is asked, unless the limit is already used up: with 40
// frames counted and `maxFrames` 100, up to 60 are left. A failure ends the wait too and also
// returns true, so the status has to be checked separately.
bool LevelRunner::RunUntilStarted(int maxFrames) {
    // The board is built in the controller's start step, during the first frame.
    do {
        if (frames_ >= maxFrames) return false;
        engine_.RunFrames(1);
        ++frames_;
    } while (!board().IsInitialized() && !HasFailed());
    return true;
}

void LevelRunner::Swipe(Brick::Direction direction) {
    if (game_) game_->OnSwipe(ScreenDirection(direction));
}

Board& LevelRunner::board() const {
    return engine_.world().System<Board>();
}

void LevelRunner::QueueSwipe(Brick::Direction direction) {
    if (game_) game_->swipeQueue.push_back(direction);
}

// Leaves the controller's swipe queue as it is; an entry for this move stays there unless the
// caller takes it out.
void LevelRunner::PlayQueuedMove(Brick::Direction direction) {
    board().MoveBricks(direction, true);
}

// Both halves are needed: a queued swipe is work still to come even while no brick moves. Before a
// level is loaded the queue counts as empty.
bool LevelRunner::AtRest() const {
    return (!game_ || game_->swipeQueue.empty()) && board().MovingBricksCount() == 0;
}

bool LevelRunner::RunUntilRest(int maxFrames) {
    while (!AtRest() && !HasFailed()) {
        if (frames_ >= maxFrames) return false;
        engine_.RunFrames(1);
        ++frames_;
    }
    return true;
}

bool LevelRunner::RunUntilSettled(int maxFrames) {
    if (!RunUntilRest(maxFrames)) return false;
    // `outcomePending` may be unset, which counts as nothing pending. Rest is tested again because
    // frames run while waiting can set bricks moving.
    while (!HasFailed() && !HasCompleted() &&
           ((board().outcomePending && board().outcomePending()) || !AtRest())) {
        if (frames_ >= maxFrames) return false;
        engine_.RunFrames(1);
        ++frames_;
    }
    return true;
}

void LevelRunner::RunFrame() {
    engine_.RunFrames(1);
    ++frames_;
}

void LevelRunner::ForgetOutcome() {
    finished_ = failed_ = 0;
}

bool LevelRunner::HasFailed() const {
    return failed_ > 0;
}

bool LevelRunner::HasCompleted() const {
    return finished_ > 0;
}

// The order ranks the outcomes: with one finish and one failure counted and `timedOut` true, the
// result is Complete.
LevelRunner::Status LevelRunner::CurrentStatus(bool timedOut) const {
    if (HasCompleted()) return Status::Complete;
    if (HasFailed()) return Status::Failed;
    if (timedOut) return Status::Timeout;
    return Status::Playing;
}

const char* LevelRunner::StatusName(Status status) {
    switch (status) {
    case Status::Playing:
        return "playing";
    case Status::Complete:
        return "complete";
    case Status::Failed:
        return "failed";
    case Status::Timeout:
        return "timeout";
    }
    return "playing";
}

std::optional<Brick::Direction> LevelRunner::DirectionOf(char letter) {
    switch (letter) {
    case 'U':
        return Brick::Direction::Up;
    case 'R':
        return Brick::Direction::Right;
    case 'D':
        return Brick::Direction::Down;
    case 'L':
        return Brick::Direction::Left;
    default:
        return std::nullopt;
    }
}

// Letters are case-sensitive, and positions in the message count from 1. For "URx" the error names
// position 3 and `out` keeps Up and Right, so it is complete only when true is returned. Empty
// text succeeds with no swipes.
bool LevelRunner::ParseSwipes(const std::string& text, std::string& error,
                              std::vector<Brick::Direction>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<Brick::Direction> d = DirectionOf(text[i]);
        if (!d) {
            error = "--swipes takes the letters U R D L, not '" + std::string(1, text[i]) + "' (at " +
                    std::to_string(i + 1) + ")";
            return false;
        }
        out.push_back(*d);
    }
    return true;
}

char LevelRunner::SwipeLetter(Brick::Direction direction) {
    switch (direction) {
    case Brick::Direction::Up:
        return 'U';
    case Brick::Direction::Right:
        return 'R';
    case Brick::Direction::Down:
        return 'D';
    case Brick::Direction::Left:
        return 'L';
    case Brick::Direction::None:
        break;
    }
    // None has no letter, and DirectionOf does not accept '?', so such text does not parse back.
    return '?';
}
