#include "board/Solver.h"

#include "board/Board.h"
#include "board/BoardSnapshot.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kDirections[] = {'U', 'R', 'D', 'L'};
// A message holds one snapshot and one key: a few kilobytes on real levels.
constexpr std::size_t kMaxMessage = 128 * 1024;
// Workers that die (a crash in the game code) are replaced; past this many
// deaths the search gives up rather than lose swipes.
constexpr int kMaxCrashes = 8;

// ---- Messages ------------------------------------------------------------------
// Coordinator to a worker: for each swipe, put back the board of these
// snapshot bytes and play the swipe from it. Followed by the bytes. The
// swipes of one state go together, so a worker wakes once per state.
struct Job {
    std::uint32_t fromStart = 0; // the start board: the swipe goes through the controller's queue
    std::uint32_t count = 0;
    char swipes[4] = {};
    std::uint32_t snapshotLength = 0;
};

// A worker's answer to each swipe of a job, in its order, all in one message:
// the swipe could not move a brick (its board is the one it was played
// from), or the board it reached with its key and, while the level is still
// being played, its snapshot; or why the worker cannot go on (the last).
// Each is followed by the key, then the snapshot (or the reason).
struct Answer {
    enum Kind : std::uint32_t { Skipped, Reached, Broken } kind = Reached;
    std::int32_t status = 0;
    std::int32_t moves = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t tailLength = 0;
};

// One end of a socket pair that keeps message boundaries: how the
// coordinator and a worker talk.
class Channel {
  public:
    Channel() = default;
    explicit Channel(int fd) : fd_(fd) {}
    ~Channel() { Close(); }
    Channel(Channel&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Channel& operator=(Channel&& o) noexcept {
        if (this != &o) Close(), fd_ = std::exchange(o.fd_, -1);
        return *this;
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    static std::optional<std::pair<Channel, Channel>> Pair() {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv) != 0) return std::nullopt;
        // Room for a whole message each way.
        for (int fd : sv) {
            int size = static_cast<int>(kMaxMessage);
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
        return std::make_pair(Channel(sv[0]), Channel(sv[1]));
    }

    int fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // A header and the byte strings that follow it, as one message.
    template <class Header>
    bool Send(const Header& header, std::initializer_list<std::string_view> tail) const {
        std::vector<iovec> io;
        io.push_back({const_cast<Header*>(&header), sizeof header});
        for (std::string_view part : tail)
            if (!part.empty()) io.push_back({const_cast<char*>(part.data()), part.size()});
        msghdr msg{};
        msg.msg_iov = io.data();
        msg.msg_iovlen = io.size();
        std::size_t size = 0;
        for (const iovec& v : io)
            size += v.iov_len;
        ssize_t sent;
        do
            sent = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent == static_cast<ssize_t>(size);
    }

    // One whole message into `buffer` (kept at kMaxMessage bytes), its size
    // in `size`; false when the other end has gone, on error, or when the
    // message did not fit.
    bool Receive(std::vector<char>& buffer, std::size_t& size) const {
        if (buffer.size() < kMaxMessage) buffer.resize(kMaxMessage);
        iovec io{buffer.data(), buffer.size()};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        ssize_t got;
        do
            got = ::recvmsg(fd_, &msg, 0);
        while (got < 0 && errno == EINTR);
        if (got <= 0 || (msg.msg_flags & MSG_TRUNC)) return false;
        size = static_cast<std::size_t>(got);
        return true;
    }

  private:
    int fd_ = -1;
};

template <class Header> bool ReadHeader(const std::vector<char>& message, std::size_t size, Header& header) {
    if (size < sizeof header) return false;
    std::memcpy(&header, message.data(), sizeof header);
    return true;
}

// ---- The workers ---------------------------------------------------------------------
// Forked once each from the coordinator while it still holds the started
// level; they leave with _exit: the coordinator's buffers, files and engine
// are its own to close.

class Worker {
  public:
    Worker(LevelRunner& run, BoardSnapshot& snapshot, const Solver::Options& options)
        : run_(run), snapshot_(snapshot), options_(options) {}

    [[noreturn]] void Serve(Channel channel) {
        std::vector<char> message;
        for (;;) {
            Job job;
            std::size_t size = 0;
            if (!channel.Receive(message, size) || !ReadHeader(message, size, job) ||
                size - sizeof job != job.snapshotLength || job.count > 4)
                _exit(0);
            const std::string_view bytes(message.data() + sizeof job, job.snapshotLength);
            // Each swipe adds one answer; a broken one is the last.
            std::string reply;
            std::uint32_t answered = 0;
            bool fine = true;
            while (answered < job.count && fine)
                fine = Play(job.swipes[answered++], job.fromStart != 0, bytes, reply);
            if (!channel.Send(answered, {reply}) || !fine) _exit(0);
        }
    }

  private:
    // Appends the answer to one swipe to `reply`; false when the worker cannot go on.
    bool Play(char swipe, bool fromStart, std::string_view bytes, std::string& reply) {
        Answer answer;
        std::string error;
        if (!snapshot_.Restore(bytes, error))
            return Broken(reply, answer, "cannot restore a board: " + error);
        const Brick::Direction d = LevelRunner::DirectionOf(swipe).value_or(Brick::Direction::Left);
        // The start board plays every swipe, as the start state always has.
        if (!fromStart && !MayMoveABrick(d)) {
            answer.kind = Answer::Skipped;
            Append(reply, answer, {});
            return true;
        }
        if (fromStart)
            run_.Swipe(d);
        else
            run_.PlayQueuedMove(d);
        const bool timedOut = !run_.RunUntilRest(run_.Frames() + options_.maxFramesPerMove);
        const LevelRunner::Status status = run_.CurrentStatus(timedOut);
        const std::string key = BoardState::Read(run_.engine().world()).Key();
        answer.kind = Answer::Reached;
        answer.status = static_cast<std::int32_t>(status);
        answer.moves = run_.board().MovesCount();
        answer.keyLength = static_cast<std::uint32_t>(key.size());
        std::string next;
        // Only a board that may still be expanded is worth its bytes.
        if (status == LevelRunner::Status::Playing && answer.moves <= options_.maxMoves) {
            auto taken = snapshot_.Take(error);
            if (!taken) return Broken(reply, answer, "cannot keep a board: " + error);
            next = std::move(*taken);
        }
        answer.tailLength = static_cast<std::uint32_t>(next.size());
        if (reply.size() + sizeof answer + key.size() + next.size() + sizeof(std::uint32_t) > kMaxMessage)
            return Broken(reply, answer, "boards too large to pass on");
        Append(reply, answer, {key, next});
        return true;
    }

    static void Append(std::string& reply, const Answer& answer,
                       std::initializer_list<std::string_view> tail) {
        reply.append(reinterpret_cast<const char*>(&answer), sizeof answer);
        for (std::string_view part : tail)
            reply.append(part);
    }

    static bool Broken(std::string& reply, Answer answer, const std::string& why) {
        answer.kind = Answer::Broken;
        answer.keyLength = 0;
        answer.tailLength = static_cast<std::uint32_t>(why.size());
        Append(reply, answer, {why});
        return false;
    }

    // At rest, a swipe in which no ordinary brick has a free cell ahead
    // moves nothing, counts nothing and presses no button that is not
    // already pressed: its board is the one it was played from.
    bool MayMoveABrick(Brick::Direction d) const {
        const Board& board = run_.board();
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

    LevelRunner& run_;
    BoardSnapshot& snapshot_;
    const Solver::Options& options_;
};

// ---- The coordinator ----------------------------------------------------------------
// Holds the started level untouched (every worker is forked from it), the
// states as snapshot bytes, and the search.

class Coordinator {
  public:
    Coordinator(LevelRunner& run, const Solver::Options& options)
        : run_(run), options_(options), snapshot_(run) {
        workers_ = options.workers > 0 ? options.workers : Solver::UsableCpus();
        result_.workers = workers_;
    }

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
        int board = 0;      // its board in the explored graph
        std::string bytes;  // its snapshot, until its swipes have all come back
        int unanswered = 0; // its swipes asked and not yet answered
    };
    struct Request {
        int parent = -1; // the state expanded
        char swipe = 0;
    };
    struct Slot {
        pid_t pid = -1;
        Channel channel;
        bool busy = false;
        std::vector<Request> requests; // the swipes of one state, asked together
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
        nodes_[0].bytes = std::move(*start);
        seen_.emplace(key, 0);
        if (options_.explore) GraphBoard(Solver::Graph::Kind::Playing, key, 0).expanded = true;
        layers_[0].push_back(0);
        result_.states = 1;
        // Workers are forked as work comes for them: a level of a few boards
        // never pays for a process per CPU.
        slots_.resize(static_cast<std::size_t>(workers_));
        return true;
    }

    bool StartWorker(Slot& slot) {
        auto pair = Channel::Pair();
        if (!pair) return false;
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // The other workers' channels are theirs.
            for (Slot& other : slots_)
                other.channel.Close();
            pair->first.Close();
            Worker(run_, snapshot_, options_).Serve(std::move(pair->second));
        }
        slot.pid = pid;
        slot.channel = std::move(pair->first);
        slot.busy = false;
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
    bool AnyWorkOutstanding() const { return inFlight_ > 0 || !queue_.empty(); }

    bool AdvanceLayer() {
        layers_.erase(cost_);
        if (layers_.empty()) return false;
        cost_ = layers_.begin()->first;
        if (options_.onLayer) options_.onLayer(cost_, result_.states, result_.swipesPlayed);
        return cost_ <= options_.maxMoves;
    }

    void IssueWork() {
        for (Slot& slot : slots_) {
            if (slot.busy) continue;
            if (queue_.empty() && !TakeNextState()) return;
            if (queue_.empty()) continue;
            if (slot.pid <= 0 && !StartWorker(slot)) {
                result_.failure = "cannot start a worker process";
                return;
            }
            std::vector<Request> requests;
            while (!queue_.empty() && requests.size() < 4 &&
                   (requests.empty() || queue_.front().parent == requests.front().parent)) {
                requests.push_back(queue_.front());
                queue_.pop_front();
            }
            Ask(slot, std::move(requests));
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

    void Ask(Slot& slot, std::vector<Request> requests) {
        Job job;
        const int n = requests.front().parent;
        job.fromStart = n == 0 ? 1 : 0;
        job.count = static_cast<std::uint32_t>(requests.size());
        for (std::size_t i = 0; i < requests.size(); ++i)
            job.swipes[i] = requests[i].swipe;
        const std::string& bytes = nodes_[n].bytes;
        job.snapshotLength = static_cast<std::uint32_t>(bytes.size());
        slot.busy = true;
        inFlight_ += static_cast<int>(requests.size());
        slot.requests = std::move(requests);
        if (!slot.channel.Send(job, {bytes})) WorkerGone(slot);
    }

    void WaitAndHandle() {
        std::vector<pollfd> fds;
        std::vector<Slot*> of;
        for (Slot& slot : slots_)
            if (slot.busy) fds.push_back({slot.channel.fd(), POLLIN, 0}), of.push_back(&slot);
        if (fds.empty()) return;
        if (::poll(fds.data(), fds.size(), -1) < 0) return;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) TakeAnswer(*of[i]);
    }

    void TakeAnswer(Slot& slot) {
        std::size_t size = 0;
        std::uint32_t count = 0;
        if (!slot.channel.Receive(buffer_, size) || !ReadHeader(buffer_, size, count) ||
            count > slot.requests.size() || !AnswersFit(size, count)) {
            WorkerGone(slot);
            return;
        }
        const std::vector<Request> requests = std::move(slot.requests);
        slot.requests.clear();
        slot.busy = false;
        inFlight_ -= static_cast<int>(requests.size());
        std::size_t at = sizeof count;
        for (std::uint32_t i = 0; i < count && result_.failure.empty(); ++i) {
            Answer answer;
            std::memcpy(&answer, buffer_.data() + at, sizeof answer);
            const char* tail = buffer_.data() + at + sizeof answer;
            at += sizeof answer + answer.keyLength + answer.tailLength;
            TakeOne(requests[i], answer, tail);
        }
        if (count < requests.size() && result_.failure.empty())
            result_.failure = "a worker left swipes unanswered";
    }

    // Whether `count` answers with their keys and tails fill the message exactly.
    bool AnswersFit(std::size_t size, std::uint32_t count) const {
        std::size_t at = sizeof count;
        for (std::uint32_t i = 0; i < count; ++i) {
            Answer answer;
            if (size - at < sizeof answer) return false;
            std::memcpy(&answer, buffer_.data() + at, sizeof answer);
            at += sizeof answer;
            if (size - at < std::size_t{answer.keyLength} + answer.tailLength) return false;
            at += std::size_t{answer.keyLength} + answer.tailLength;
        }
        return at == size;
    }

    void TakeOne(const Request& req, const Answer& answer, const char* tail) {
        switch (answer.kind) {
        case Answer::Broken:
            result_.failure = std::string(tail, answer.tailLength);
            return;
        case Answer::Skipped:
            if (options_.explore) GraphSwipe(req, nodes_[req.parent].board, false);
            break;
        case Answer::Reached:
            result_.swipesPlayed += 1;
            Consider(req, answer, std::string(tail, answer.keyLength),
                     std::string(tail + answer.keyLength, answer.tailLength));
            break;
        }
        Answered(req.parent);
    }

    // Its swipes all answered, a state's bytes are no longer needed.
    void Answered(int n) {
        if (--nodes_[n].unanswered == 0) std::string().swap(nodes_[n].bytes);
    }

    // A worker that died took its swipe with it: the swipe goes back to the
    // queue and a new worker, forked from the untouched start, takes its place.
    void WorkerGone(Slot& slot) {
        result_.crashes += 1;
        if (slot.busy) {
            for (auto it = slot.requests.rbegin(); it != slot.requests.rend(); ++it)
                queue_.push_front(*it);
            inFlight_ -= static_cast<int>(slot.requests.size());
            slot.requests.clear();
        }
        slot.busy = false;
        slot.channel.Close();
        if (slot.pid > 0) ::kill(slot.pid, SIGKILL);
        slot.pid = -1; // forked again when work comes for it
        if (result_.crashes > kMaxCrashes) result_.failure = "worker processes keep dying";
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
        const auto status = static_cast<LevelRunner::Status>(answer.status);
        const int cost = answer.moves;
        if (options_.explore) Record(req, status, key, cost);
        if (cost > options_.maxMoves) return;
        if (status == LevelRunner::Status::Complete) {
            if (!best_ || cost < nodes_[*best_].cost ||
                (cost == nodes_[*best_].cost && Precedes(req.parent, req.swipe, *best_))) {
                nodes_.push_back(Node{req.parent, req.swipe, cost, false, 0, {}, 0});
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
                              std::move(bytes), 0});
        if (seen != seen_.end()) {
            // Reached more cheaply now: the dearer copy gives way (and its
            // bytes, unless its swipes are out being played).
            Node& dearer = nodes_[seen->second];
            dearer.superseded = true;
            if (dearer.unanswered == 0) std::string().swap(dearer.bytes);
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
        // Idle workers leave when their channel closes; busy ones are stopped.
        for (Slot& slot : slots_) {
            if (slot.busy && slot.pid > 0) ::kill(slot.pid, SIGKILL);
            slot.channel.Close();
        }
        slots_.clear();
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

    std::vector<Slot> slots_;
    std::deque<Request> queue_; // swipes of the states being expanded, not yet asked
    int inFlight_ = 0;
    std::vector<char> buffer_;
    std::unordered_map<std::string, int> graphIds_;
    int expandedBoards_ = 1;
};

// While searching, this process adopts the processes whose parents have
// left and lets the system reap every one of them, so no exited worker
// lingers; the previous settings come back afterwards.
class ReapingScope {
  public:
    ReapingScope() {
        prctl(PR_GET_CHILD_SUBREAPER, &wasSubreaper_);
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGCHLD, &ignore, &previous_);
    }
    ~ReapingScope() {
        // With SIGCHLD ignored, waiting returns once every child has gone.
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        sigaction(SIGCHLD, &previous_, nullptr);
        prctl(PR_SET_CHILD_SUBREAPER, wasSubreaper_);
    }
    ReapingScope(const ReapingScope&) = delete;
    ReapingScope& operator=(const ReapingScope&) = delete;

  private:
    int wasSubreaper_ = 0;
    struct sigaction previous_ {};
};

} // namespace

Solver::Result Solver::Solve(LevelRunner& run, const Options& options) {
    ReapingScope reaping;
    return Coordinator(run, options).Solve();
}

int Solver::UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
