#include "board/Solver.h"

#include "board/Board.h"
#include "board/BoardSnapshot.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "platform/engine/Engine.h"
#include "platform/input/Vibration.h"
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sched.h>

namespace {

constexpr char kDirections[] = {'U', 'R', 'D', 'L'};
// As many frames as the command line gives a level to start.
constexpr int kStartFrames = 36000;

// ---- Work and answers ---------------------------------------------------------
// The coordinator to a worker: put back the board of these snapshot bytes
// and play the swipe from it. The bytes are shared by the four swipes of a
// state, which any of the workers may take.
struct Request {
    int parent = -1; // the state expanded
    char swipe = 0;
};
struct Job {
    Request request;
    std::shared_ptr<const std::string> bytes;
    bool fromStart = false; // the start board: the swipe goes through the controller's queue
};

// A worker's answer to one swipe: it could not move a brick (its board is
// the one it was played from), or the board it reached with its key and,
// while the level is still being played, its snapshot; or why the worker
// cannot go on.
struct Answer {
    enum Kind { Skipped, Reached, Broken } kind = Reached;
    LevelRunner::Status status = LevelRunner::Status::Playing;
    int moves = 0;
    std::string key;
    std::string tail; // the snapshot, or the reason
};
struct Done {
    Request request;
    Answer answer;
};

// Jobs one way, answers the other, between the coordinator and the workers.
class Mailbox {
  public:
    void Post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        jobReady_.notify_one();
    }
    // The next job, or nothing once the mailbox is closed.
    std::optional<Job> Take() {
        std::unique_lock lock(mutex_);
        jobReady_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        if (closed_) return std::nullopt;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        return job;
    }
    void Reply(Done done) {
        {
            const std::lock_guard lock(mutex_);
            done_.push_back(std::move(done));
        }
        doneReady_.notify_one();
    }
    Done Collect() {
        std::unique_lock lock(mutex_);
        doneReady_.wait(lock, [this] { return !done_.empty(); });
        Done done = std::move(done_.front());
        done_.pop_front();
        return done;
    }
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            jobs_.clear();
        }
        jobReady_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable jobReady_, doneReady_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool closed_ = false;
};

// ---- The workers ---------------------------------------------------------------------
// Each a thread with a world of its own: it loads the coordinator's level
// into its own engine, lets it start, and from then on plays swipes from
// the boards the coordinator hands it. Nothing draws a worker's world, so
// its particle effects are not simulated.

class Worker {
  public:
    Worker(const LevelRunner& start, const Solver::Options& options, Mailbox& mailbox)
        : engineOptions_(start.engine().options()), level_(start.Level()), scene_(SceneOf(start)),
          options_(options), mailbox_(mailbox), thread_([this] { Serve(); }) {}
    ~Worker() { thread_.join(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

  private:
    void Serve() {
        const Vibration::Mute quiet;
        Engine engine(engineOptions_);
        engine.world().System<ParticleSimulation>().enabled = false;
        LevelRunner run(engine);
        std::optional<BoardSnapshot> snapshot;
        const std::string setUpError = SetUp(run, snapshot);
        while (std::optional<Job> job = mailbox_.Take()) {
            Done done{job->request, {}};
            if (!setUpError.empty())
                Broken(done.answer, setUpError);
            else
                Play(run, *snapshot, job->request.swipe, job->fromStart, *job->bytes, done.answer);
            mailbox_.Reply(std::move(done));
        }
    }

    // A level loaded by scene name may be a scene its engine was given in
    // memory, which the worker's engine has not: it gets a copy. Read on the
    // coordinator's thread, which owns that content.
    static std::shared_ptr<const nlohmann::json> SceneOf(const LevelRunner& start) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(start.Level(), ec)) return nullptr;
        ContentErrors errors;
        const auto document = start.engine().content().SceneDocument(start.Level(), errors);
        return document ? document->json : nullptr;
    }

    // Why this worker cannot play the level; empty when it can.
    std::string SetUp(LevelRunner& run, std::optional<BoardSnapshot>& snapshot) {
        if (scene_) run.engine().content().AddScene(level_, *scene_);
        ContentErrors errors;
        if (run.Load(level_, errors) != LevelRunner::LoadResult::Loaded)
            return "a worker cannot load the level: " + ToString(errors);
        if (!run.RunUntilStarted(kStartFrames)) return "the level does not start in a worker";
        snapshot.emplace(run);
        return snapshot->SetUpError();
    }

    void Play(LevelRunner& run, BoardSnapshot& snapshot, char swipe, bool fromStart, std::string_view bytes,
              Answer& answer) {
        std::string error;
        if (!snapshot.Restore(bytes, error)) return Broken(answer, "cannot restore a board: " + error);
        const Brick::Direction d = LevelRunner::DirectionOf(swipe).value_or(Brick::Direction::Left);
        // The start board plays every swipe, as the start state always has.
        if (!fromStart && !MayMoveABrick(run.board(), d)) {
            answer.kind = Answer::Skipped;
            return;
        }
        if (fromStart)
            run.QueueSwipe(d);
        else
            run.PlayQueuedMove(d);
        const bool timedOut = !run.RunUntilRest(run.Frames() + options_.maxFramesPerMove);
        answer.kind = Answer::Reached;
        answer.status = run.CurrentStatus(timedOut);
        answer.moves = run.board().MovesCount();
        answer.key = BoardState::Read(run.engine().world()).Key();
        // Only a board that may still be expanded is worth its bytes.
        if (answer.status == LevelRunner::Status::Playing && answer.moves <= options_.maxMoves) {
            auto taken = snapshot.Take(error);
            if (!taken) return Broken(answer, "cannot keep a board: " + error);
            answer.tail = std::move(*taken);
        }
    }

    static void Broken(Answer& answer, const std::string& why) {
        answer.kind = Answer::Broken;
        answer.tail = why;
    }

    // At rest, a swipe in which no ordinary brick has a free cell ahead
    // moves nothing, counts nothing and presses no button that is not
    // already pressed: its board is the one it was played from.
    static bool MayMoveABrick(const Board& board, Brick::Direction d) {
        if (!board.IsInitialized()) return false;
        const Vec2i step = Brick::directions[static_cast<std::size_t>(d)];
        const Brick::FieldCellState barred = Brick::DirectionToCellState(d);
        for (const Ref<Brick>& ref : board.allBricks) {
            const Brick* b = ref.get();
            if (!b || b->blockGroupID != 0) continue;
            const Vec2i ahead = b->position + step;
            if (board.OccupancyAt(ahead) == 0 && !board.HasCellState(ahead, barred)) return true;
        }
        return false;
    }

    const EngineOptions engineOptions_;
    const std::string level_;
    const std::shared_ptr<const nlohmann::json> scene_;
    const Solver::Options& options_;
    Mailbox& mailbox_;
    std::thread thread_; // last: it starts once the rest is set
};

// ---- The coordinator ----------------------------------------------------------------
// Holds the started level untouched (its start board is the first state),
// the states as snapshot bytes, and the search.

class Coordinator {
  public:
    Coordinator(LevelRunner& run, const Solver::Options& options)
        : run_(run), options_(options), snapshot_(run) {
        workers_ = options.workers > 0 ? options.workers : Solver::UsableCpus();
        result_.workers = workers_;
    }
    // However the search ended, no worker is left waiting for work.
    ~Coordinator() { Shutdown(); }
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    Solver::Result Solve() {
        if (!Begin()) return result_;
        while (!Finished() && result_.failure.empty()) {
            IssueWork();
            if (!AnyWorkOutstanding()) {
                if (!AdvanceLayer()) break;
                continue;
            }
            WaitAndHandle();
        }
        Shutdown();
        if (result_.failure.empty()) FillSolution();
        return result_;
    }

  private:
    struct Node {
        int parent = -1;
        char swipe = 0;
        int cost = 0;
        bool superseded = false;
        int board = 0; // its board in the explored graph
        // Its snapshot, until its swipes have all come back.
        std::shared_ptr<const std::string> bytes;
        int unanswered = 0; // its swipes asked and not yet answered
    };

    bool Begin() {
        std::string error;
        std::optional<std::string> start = snapshot_.Take(error);
        if (!start) {
            result_.failure = "cannot keep the start board: " + error;
            return false;
        }
        const std::string key = BoardState::Read(run_.engine().world()).Key();
        nodes_.push_back(Node{});
        nodes_[0].bytes = std::make_shared<const std::string>(std::move(*start));
        seen_.emplace(key, 0);
        if (options_.explore) GraphBoard(Solver::Graph::Kind::Playing, key, 0).expanded = true;
        layers_[0].push_back(0);
        result_.states = 1;
        return true;
    }

    // Nothing left to look at can be cheaper than the best solution once the
    // states it was found from are all expanded.
    bool Finished() const {
        return !options_.explore && best_ && !AnyWorkOutstanding() && CurrentLayerEmpty();
    }
    bool CurrentLayerEmpty() const {
        auto it = layers_.find(cost_);
        return it == layers_.end() || it->second.empty();
    }
    bool AnyWorkOutstanding() const { return jobsOut_ > 0 || !queue_.empty(); }

    bool AdvanceLayer() {
        layers_.erase(cost_);
        if (layers_.empty()) return false;
        cost_ = layers_.begin()->first;
        if (options_.onLayer) options_.onLayer(cost_, result_.states, result_.swipesPlayed);
        return cost_ <= options_.maxMoves;
    }

    // Two swipes per worker at most, so that a worker finds its next one
    // waiting when it answers. Workers start as work comes for them: a level
    // of a few boards never pays for a world per CPU.
    void IssueWork() {
        while (jobsOut_ < 2 * workers_) {
            if (queue_.empty() && !TakeNextState()) return;
            if (queue_.empty()) continue;
            if (static_cast<int>(started_.size()) < workers_ && static_cast<int>(started_.size()) <= jobsOut_)
                started_.push_back(std::make_unique<Worker>(run_, options_, mailbox_));
            Ask(queue_.front());
            queue_.pop_front();
        }
    }

    // Queues the four swipes of the next state to expand; false when the layer is done.
    bool TakeNextState() {
        for (;;) {
            auto it = layers_.find(cost_);
            if (it == layers_.end() || it->second.empty()) return false;
            const int n = it->second.front();
            it->second.pop_front();
            if (nodes_[n].superseded) continue;
            for (char d : kDirections)
                queue_.push_back(Request{n, d});
            nodes_[n].unanswered += 4;
            return true;
        }
    }

    void Ask(const Request& request) {
        mailbox_.Post(Job{request, nodes_[request.parent].bytes, request.parent == 0});
        ++jobsOut_;
    }

    void WaitAndHandle() {
        Done done = mailbox_.Collect();
        --jobsOut_;
        if (result_.failure.empty()) TakeOne(done.request, done.answer);
    }

    void TakeOne(const Request& req, Answer& answer) {
        switch (answer.kind) {
        case Answer::Broken:
            result_.failure = answer.tail;
            return;
        case Answer::Skipped:
            if (options_.explore) GraphSwipe(req, nodes_[req.parent].board, false);
            break;
        case Answer::Reached:
            result_.swipesPlayed += 1;
            Consider(req, answer, std::move(answer.key), std::move(answer.tail));
            break;
        }
        Answered(req.parent);
    }

    // Its swipes all answered, a state's bytes are no longer needed.
    void Answered(int n) {
        if (--nodes_[n].unanswered == 0) nodes_[n].bytes.reset();
    }

    // Whether the path through `parent` and `swipe` comes before the path to
    // `node`: shorter first, then in the order U, R, D, L.
    bool Precedes(int parent, char swipe, int node) const {
        const std::string a = PathTo(parent) + swipe, b = PathTo(node);
        if (a.size() != b.size()) return a.size() < b.size();
        const auto rank = [](char c) { return std::string_view("URDL").find(c); };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return rank(x) < rank(y); });
    }

    std::string PathTo(int n) const {
        std::string path;
        for (int i = n; i > 0; i = nodes_[i].parent)
            path.push_back(nodes_[i].swipe);
        std::reverse(path.begin(), path.end());
        return path;
    }

    void Consider(const Request& req, const Answer& answer, std::string key, std::string bytes) {
        const LevelRunner::Status status = answer.status;
        const int cost = answer.moves;
        if (options_.explore) Record(req, status, key, cost);
        if (cost > options_.maxMoves) return;
        if (status == LevelRunner::Status::Complete) {
            if (!best_ || cost < nodes_[*best_].cost ||
                (cost == nodes_[*best_].cost && Precedes(req.parent, req.swipe, *best_))) {
                nodes_.push_back(Node{req.parent, req.swipe, cost, false, 0, nullptr, 0});
                best_ = static_cast<int>(nodes_.size()) - 1;
            }
            return;
        }
        if (status != LevelRunner::Status::Playing) return;
        auto seen = seen_.find(key);
        if (seen != seen_.end() && nodes_[seen->second].cost == cost &&
            Precedes(req.parent, req.swipe, seen->second)) {
            // The same board by an earlier path of the same cost: that path names it.
            nodes_[seen->second].parent = req.parent;
            nodes_[seen->second].swipe = req.swipe;
            return;
        }
        if (seen != seen_.end() && nodes_[seen->second].cost <= cost) return;
        if (options_.explore && !MayExpand(key)) return;
        const int n = static_cast<int>(nodes_.size());
        nodes_.push_back(Node{req.parent, req.swipe, cost, false, options_.explore ? BoardOf(key) : 0,
                              std::make_shared<const std::string>(std::move(bytes)), 0});
        if (seen != seen_.end()) {
            // Reached more cheaply now: the dearer copy gives way (and its
            // bytes, unless its swipes are out being played).
            Node& dearer = nodes_[seen->second];
            dearer.superseded = true;
            if (dearer.unanswered == 0) dearer.bytes.reset();
            seen->second = n;
        } else {
            seen_.emplace(std::move(key), n);
            result_.states += 1;
        }
        layers_[cost].push_back(n);
    }

    // ---- Exploring: the graph of boards ----
    Solver::Graph::Board& GraphBoard(Solver::Graph::Kind kind, const std::string& key, int cost) {
        using Kind = Solver::Graph::Kind;
        // Won boards are one board, failed ones another, whatever they hold.
        const std::string id = kind == Kind::Playing ? "p" + key : kind == Kind::Won ? "won" : "failed";
        auto& boards = result_.graph.boards;
        const auto [it, added] = graphIds_.emplace(id, static_cast<int>(boards.size()));
        if (added) boards.push_back({kind == Kind::Playing ? key : std::string(), kind, cost, false});
        Solver::Graph::Board& b = boards[static_cast<std::size_t>(it->second)];
        b.cost = std::min(b.cost, cost);
        return b;
    }
    int BoardOf(const std::string& key) const { return graphIds_.at("p" + key); }

    void GraphSwipe(const Request& req, int to, bool counted) {
        result_.graph.swipes.push_back({nodes_[req.parent].board, req.swipe, to, counted});
    }

    void Record(const Request& req, LevelRunner::Status status, const std::string& key, int cost) {
        using Kind = Solver::Graph::Kind;
        const Kind kind = status == LevelRunner::Status::Complete  ? Kind::Won
                          : status == LevelRunner::Status::Playing ? Kind::Playing
                                                                   : Kind::Failed;
        GraphBoard(kind, key, cost);
        const std::string id = kind == Kind::Playing ? "p" + key : kind == Kind::Won ? "won" : "failed";
        GraphSwipe(req, graphIds_.at(id), cost > nodes_[req.parent].cost);
    }

    // Whether a board reached for the first time (or more cheaply) may be
    // expanded within the bound on boards.
    bool MayExpand(const std::string& key) {
        auto& b = result_.graph.boards[static_cast<std::size_t>(BoardOf(key))];
        if (b.expanded) return true;
        if (options_.maxStates > 0 && expandedBoards_ >= options_.maxStates) {
            result_.graph.whole = false;
            return false;
        }
        b.expanded = true;
        expandedBoards_ += 1;
        return true;
    }

    void Shutdown() {
        // Jobs not yet taken are dropped; a worker finishes the one it holds,
        // and the answer goes unread.
        mailbox_.Close();
        started_.clear();
        queue_.clear();
    }

    void FillSolution() {
        if (!best_) return;
        result_.solvable = true;
        result_.moves = nodes_[*best_].cost;
        result_.swipes = PathTo(*best_);
    }

    LevelRunner& run_;
    const Solver::Options& options_;
    BoardSnapshot snapshot_;
    int workers_ = 1;
    Solver::Result result_;

    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> seen_;
    std::map<int, std::deque<int>> layers_; // cost -> states still to expand
    int cost_ = 0;
    std::optional<int> best_;

    Mailbox mailbox_;
    std::vector<std::unique_ptr<Worker>> started_; // after the mailbox: they leave before it goes
    std::deque<Request> queue_;                    // swipes of the states being expanded, not yet asked
    int jobsOut_ = 0;                              // jobs posted and not yet answered
    std::unordered_map<std::string, int> graphIds_;
    int expandedBoards_ = 1;
};

} // namespace

// The solver's worlds vibrate nothing: the device is the process's, and a
// search is no game being played. Each worker mutes its own thread.
Solver::Result Solver::Solve(LevelRunner& run, const Options& options) {
    const Vibration::Mute quiet;
    return Coordinator(run, options).Solve();
}

int Solver::UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
