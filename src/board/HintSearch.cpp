#include "board/HintSearch.h"

#include "board/Board.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "platform/input/Vibration.h"
#include "platform/render/ParticleSimulation.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

// As many frames as the command line gives a level to start or to rest.
constexpr int kMaxFrames = 36000;

HintSearch::Answer Unavailable(std::string reason) {
    HintSearch::Answer a;
    a.kind = HintSearch::Answer::Kind::Unavailable;
    a.reason = std::move(reason);
    return a;
}

HintSearch::Answer Of(HintSearch::Answer::Kind kind) {
    HintSearch::Answer a;
    a.kind = kind;
    return a;
}

// An answer is given only once its solution has been played out on the
// board itself and won in its moves. The search answers for the board it is
// given (its tests play every answer out from boards past the start), so
// this guard is not expected to fire: it is a last check, never the mend.
bool PlaysOut(LevelRunner& run, const Solver::Result& result) {
    for (char c : result.swipes)
        if (const auto d = LevelRunner::DirectionOf(c)) run.Swipe(*d);
    const bool timedOut = !run.RunUntilRest(run.Frames() + kMaxFrames);
    return run.CurrentStatus(timedOut) == LevelRunner::Status::Complete &&
           run.board().MovesCount() == result.moves;
}

// The game's board made again in a world of this thread's own.
HintSearch::Answer Search(const HintSearch::Request& request) {
    const Vibration::Mute quiet;
    Engine engine(request.engine);
    engine.world().System<ParticleSimulation>().enabled = false;
    LevelRunner run(engine);
    if (request.document) engine.content().AddScene(request.scene, *request.document);
    ContentErrors errors;
    if (run.Load(request.scene, errors) != LevelRunner::LoadResult::Loaded)
        return Unavailable("the level cannot be loaded: " + ToString(errors));
    if (!run.RunUntilStarted(kMaxFrames)) return Unavailable("the level does not start");
    for (char c : request.swipes)
        if (const auto d = LevelRunner::DirectionOf(c)) run.Swipe(*d);
    if (!run.RunUntilRest(run.Frames() + kMaxFrames))
        return Unavailable("the swipes played never come to rest");
    if (BoardState::Read(engine.world()).Key() != request.boardKey)
        return Unavailable("the swipes played make another board than the game shows");
    return HintSearch::From(run, request.options);
}

} // namespace

struct HintSearch::Impl {
    std::future<Answer> answer;
    std::thread thread;
    std::optional<Answer> taken;
};

HintSearch::HintSearch(Request request) : impl_(std::make_unique<Impl>()) {
    std::packaged_task<Answer()> task([request = std::move(request)] { return Search(request); });
    impl_->answer = task.get_future();
    impl_->thread = std::thread(std::move(task));
}

HintSearch::~HintSearch() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::optional<HintSearch::Answer> HintSearch::Poll() {
    if (!impl_->taken && impl_->answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        impl_->taken = impl_->answer.get();
    return impl_->taken;
}

HintSearch::Answer HintSearch::Wait() {
    if (!impl_->taken) impl_->taken = impl_->answer.get();
    return *impl_->taken;
}

HintSearch::Answer HintSearch::From(LevelRunner& run, const Options& options) {
    const LevelRunner::Status status = run.CurrentStatus(false);
    if (status == LevelRunner::Status::Complete) return Of(Answer::Kind::Won);
    if (status != LevelRunner::Status::Playing) return Of(Answer::Kind::NoWayLeft);
    const int made = run.board().MovesCount();
    Solver::Options solve;
    solve.maxMoves = made + options.movesAhead;
    solve.workers = options.workers;
    const Solver::Result result = Solver::Solve(run, solve);
    if (!result.failure.empty()) return Unavailable("the search could not go on: " + result.failure);
    if (!result.solvable || result.swipes.empty()) return Of(Answer::Kind::NoWayLeft);
    if (!PlaysOut(run, result))
        return Unavailable("the search's answer " + result.swipes + " does not win from this board");
    Answer a = Of(Answer::Kind::Move);
    a.swipe = result.swipes.front();
    a.movesLeft = result.moves - made;
    a.swipes = result.swipes;
    return a;
}

bool HintSearch::Available() {
    return true;
}
