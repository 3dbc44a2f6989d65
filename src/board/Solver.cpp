#include "board/Solver.h"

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
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxPath = 256;
constexpr std::size_t kMaxKey = 1 << 15;
constexpr char kDirections[] = {'U', 'R', 'D', 'L'};

// ---- Messages ------------------------------------------------------------------
// Coordinator to a paused state: play one swipe from this board (the last
// one asked of it may be played by the state itself), or, to the start
// state, rebuild a board by playing its whole path.
struct Command {
    enum Kind : std::uint32_t { Expand, Replay } kind = Expand;
    std::uint32_t request = 0;
    std::uint32_t last = 0; // Expand: no more swipes will be asked of this state
    std::uint32_t length = 0;
    char swipes[kMaxPath] = {};
};

// A paused state to the coordinator, once per swipe asked for: a child was
// made to play it (the child's channel rides along), the state plays it
// itself (its channel is now that swipe's), or the swipe cannot move a
// brick and was left out. Then whoever played it: the board it reached.
struct Report {
    enum Kind : std::uint32_t { Forked, Playing, Skipped, Reached } kind = Forked;
    std::uint32_t request = 0;
    std::int32_t pid = 0;
    std::int32_t status = 0;
    std::int32_t moves = 0;
    std::uint32_t keyLength = 0;
};

// One end of a socket pair that keeps message boundaries and can carry a
// file descriptor: how the coordinator and the paused states talk.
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
        return std::make_pair(Channel(sv[0]), Channel(sv[1]));
    }

    int fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    bool Send(const void* data, std::size_t size, int passFd = -1) const {
        iovec io{const_cast<void*>(data), size};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        if (passFd >= 0) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
        }
        ssize_t sent;
        do
            sent = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent == static_cast<ssize_t>(size);
    }

    // Bytes received, 0 when the other end has gone, -1 on error.
    ssize_t Receive(void* data, std::size_t capacity, int* receivedFd = nullptr) const {
        iovec io{data, capacity};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t got;
        do
            got = ::recvmsg(fd_, &msg, 0);
        while (got < 0 && errno == EINTR);
        if (receivedFd) *receivedFd = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); got > 0 && c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(c), sizeof(int));
                if (receivedFd)
                    *receivedFd = fd;
                else
                    ::close(fd);
            }
        return got;
    }

  private:
    int fd_ = -1;
};

Brick::Direction DirectionOf(char letter) {
    switch (letter) {
    case 'U':
        return Brick::Direction::Up;
    case 'R':
        return Brick::Direction::Right;
    case 'D':
        return Brick::Direction::Down;
    default:
        return Brick::Direction::Left;
    }
}

// ---- The paused states -------------------------------------------------------------
// Everything below runs in forked processes, which leave with _exit: the
// coordinator's buffers, files and engine are its own to close.

class PausedState {
  public:
    PausedState(LevelRunner& run, const Solver::Options& options) : run_(run), options_(options) {}

    [[noreturn]] void Serve(Channel channel, bool isStart) {
        for (;;) {
            Command cmd;
            if (channel.Receive(&cmd, sizeof cmd) != static_cast<ssize_t>(sizeof cmd)) _exit(0);
            const std::size_t length = std::min<std::size_t>(cmd.length, kMaxPath);
            const std::string swipes(cmd.swipes, length);
            if (cmd.kind == Command::Replay || isStart) {
                // The start state forks every swipe, for it stays to rebuild states.
                ForkChild(channel, cmd.request, swipes, isStart);
                continue;
            }
            if (!MayMoveABrick(DirectionOf(swipes.front()))) {
                Tell(channel, Report::Skipped, cmd.request);
                if (cmd.last) _exit(0);
                continue;
            }
            if (!cmd.last) {
                ForkChild(channel, cmd.request, swipes, false);
                continue;
            }
            // An expanded state is done with: its last swipe it plays itself.
            Tell(channel, Report::Playing, cmd.request);
            PlayAndReport(std::move(channel), cmd.request, swipes, false);
        }
    }

  private:
    // At rest and after the start, a swipe in which no ordinary brick has a
    // free cell ahead moves nothing, counts nothing and presses no button
    // that is not already pressed: its board is this one.
    static bool MayMoveABrick(Brick::Direction d) {
        if (!Brick::IsInitialized()) return false;
        const Vec2i step = Brick::directions[static_cast<std::size_t>(d)];
        const Brick::FieldCellState barred = Brick::DirectionToCellState(d);
        for (const Ref<Brick>& ref : Brick::allBricks) {
            const Brick* b = ref.get();
            if (!b || b->blockGroupID != 0) continue;
            const Vec2i ahead = b->position + step;
            if (Brick::OccupancyAt(ahead) == 0 && !Brick::HasCellState(ahead, barred)) return true;
        }
        return false;
    }

    static void Tell(const Channel& channel, Report::Kind kind, std::uint32_t request) {
        Report report;
        report.kind = kind;
        report.request = request;
        channel.Send(&report, sizeof report);
    }

    void ForkChild(const Channel& parent, std::uint32_t request, const std::string& swipes, bool fromStart) {
        auto pair = Channel::Pair();
        Report forked;
        forked.kind = Report::Forked;
        forked.request = request;
        if (!pair) {
            forked.pid = -1;
            parent.Send(&forked, sizeof forked);
            return;
        }
        auto& [coordinatorEnd, childEnd] = *pair;
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(parent.fd());
            coordinatorEnd.Close();
            PlayAndReport(std::move(childEnd), request, swipes, fromStart);
        }
        childEnd.Close();
        forked.pid = pid;
        parent.Send(&forked, sizeof forked, pid > 0 ? coordinatorEnd.fd() : -1);
    }

    [[noreturn]] void PlayAndReport(Channel channel, std::uint32_t request, const std::string& swipes,
                                    bool fromStart) {
        const bool timedOut = !PlaySwipes(swipes, fromStart);
        const std::string key = BoardState::Read(run_.engine().world()).Key();
        Report reached;
        reached.kind = Report::Reached;
        reached.request = request;
        reached.pid = getpid();
        reached.status = static_cast<std::int32_t>(run_.CurrentStatus(timedOut));
        reached.moves = Brick::MovesCount();
        reached.keyLength = static_cast<std::uint32_t>(std::min(key.size(), kMaxKey));
        std::vector<char> message(sizeof reached + reached.keyLength);
        std::memcpy(message.data(), &reached, sizeof reached);
        std::memcpy(message.data() + sizeof reached, key.data(), reached.keyLength);
        if (!channel.Send(message.data(), message.size())) _exit(0);
        Serve(std::move(channel), false);
    }

    // The first swipe from the start state goes through the controller's
    // queue, as the simulator hands it over; every later one is played as
    // the input sequence plays a queued swipe: in the physics step where the
    // board came to rest, here at the end of that frame.
    bool PlaySwipes(const std::string& swipes, bool fromStart) {
        bool first = fromStart;
        for (char letter : swipes) {
            const Brick::Direction d = DirectionOf(letter);
            if (first)
                run_.Swipe(d);
            else
                LevelRunner::PlayQueuedMove(d);
            first = false;
            if (!run_.RunUntilRest(run_.Frames() + options_.maxFramesPerMove)) return false;
            if (run_.CurrentStatus(false) != LevelRunner::Status::Playing) return true;
        }
        return true;
    }

    LevelRunner& run_;
    const Solver::Options& options_;
};

// ---- The coordinator ----------------------------------------------------------------

class Coordinator {
  public:
    Coordinator(LevelRunner& run, const Solver::Options& options) : run_(run), options_(options) {
        workers_ = options.workers > 0 ? options.workers : Solver::UsableCpus();
        result_.workers = workers_;
    }

    Solver::Result Solve() {
        if (!StartRootProcess()) return result_;
        while (!Finished()) {
            IssueWork();
            if (!AnyWorkOutstanding()) {
                if (!AdvanceLayer()) break;
                continue;
            }
            WaitAndHandle();
        }
        Shutdown();
        FillSolution();
        return result_;
    }

  private:
    struct Node {
        int parent = -1;
        char swipe = 0;
        int cost = 0;
        bool superseded = false;
        int forkDepth = 1; // processes between the coordinator and the one holding it
        int board = 0;     // its board in the explored graph
    };
    struct Request {
        int parent = -1; // the state expanded
        char swipe = 0;
        int replayOf = -1; // or the state being rebuilt
        int forkDepth = 0; // of the process playing it, once known
    };
    // Swipes asked of a state and not yet answered.
    struct Asked {
        int owed = 0;
        bool lastSent = false;
    };
    struct Swipe {
        int node;
        char direction;
        bool last;
    };

    bool StartRootProcess() {
        const std::string key = BoardState::Read(run_.engine().world()).Key();
        nodes_.push_back(Node{});
        seen_.emplace(key, 0);
        if (options_.explore) GraphBoard(Solver::Graph::Kind::Playing, key, 0).expanded = true;
        layers_[0].push_back(0);
        auto pair = Channel::Pair();
        if (!pair) return false;
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            pair->first.Close();
            PausedState(run_, options_).Serve(std::move(pair->second), true);
        }
        root_ = std::move(pair->first);
        result_.states = 1;
        return true;
    }

    // Nothing left to look at can be cheaper than the best solution once the
    // states it was found from are all expanded; finishing them also lets
    // every path of that cost be compared, so the answer is the same every run.
    bool Finished() const { return !options_.explore && best_ && !AnyWorkOutstanding() && CurrentLayerEmpty(); }
    bool CurrentLayerEmpty() const {
        auto it = layers_.find(cost_);
        return it == layers_.end() || it->second.empty();
    }
    bool AnyWorkOutstanding() const {
        return !running_.empty() || unanswered_ > 0 || !queue_.empty() || !ready_.empty();
    }

    bool AdvanceLayer() {
        layers_.erase(cost_);
        if (layers_.empty()) return false;
        cost_ = layers_.begin()->first;
        if (options_.onLayer) options_.onLayer(cost_, result_.states, result_.swipesPlayed);
        return cost_ <= options_.maxMoves;
    }

    // Swipes being played or about to be: what the worker count bounds.
    int Busy() const { return static_cast<int>(running_.size()) + unanswered_; }

    void IssueWork() {
        while (Busy() < workers_) {
            if (queue_.empty() && !TakeNextState()) return;
            if (queue_.empty()) continue;
            const Swipe swipe = queue_.front();
            queue_.pop_front();
            Ask(swipe);
        }
    }

    // Queues the four swipes of the next state to expand, or has it rebuilt
    // first when no process holds it; false when the layer is done.
    bool TakeNextState() {
        int n = -1;
        if (!ready_.empty()) {
            n = ready_.front();
            ready_.pop_front();
        } else {
            auto it = layers_.find(cost_);
            if (it == layers_.end() || it->second.empty()) return false;
            n = it->second.front();
            it->second.pop_front();
            if (nodes_[n].superseded) return true;
            if (n != 0 && !paused_.contains(n)) {
                Rebuild(n);
                return true;
            }
        }
        for (int i = 0; i < 4; ++i)
            queue_.push_back(Swipe{n, kDirections[i], i == 3});
        return true;
    }

    const Channel& ChannelOf(int n) const { return n == 0 ? root_ : paused_.at(n); }

    void Ask(const Swipe& swipe) {
        Command cmd;
        cmd.kind = Command::Expand;
        cmd.request = nextRequest_++;
        cmd.last = swipe.last ? 1 : 0;
        cmd.length = 1;
        cmd.swipes[0] = swipe.direction;
        requests_[cmd.request] = Request{swipe.node, swipe.direction, -1};
        Asked& asked = asked_[swipe.node];
        asked.owed += 1;
        asked.lastSent = asked.lastSent || swipe.last;
        unanswered_ += 1;
        ChannelOf(swipe.node).Send(&cmd, sizeof cmd);
    }

    void Rebuild(int n) {
        const std::string path = PathTo(n);
        Command cmd;
        cmd.kind = Command::Replay;
        cmd.request = nextRequest_++;
        cmd.length = static_cast<std::uint32_t>(std::min(path.size(), kMaxPath));
        std::memcpy(cmd.swipes, path.data(), cmd.length);
        requests_[cmd.request] = Request{-1, 0, n};
        asked_[0].owed += 1;
        unanswered_ += 1;
        result_.replays += 1;
        root_.Send(&cmd, sizeof cmd);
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

    void WaitAndHandle() {
        std::vector<pollfd> fds;
        std::vector<std::pair<bool, int>> what; // (a state answering, its node) or (a player, its request)
        for (const auto& [node, asked] : asked_)
            if (asked.owed > 0)
                fds.push_back({ChannelOf(node).fd(), POLLIN, 0}), what.emplace_back(true, node);
        for (const auto& [request, channel] : running_)
            fds.push_back({channel.fd(), POLLIN, 0}), what.emplace_back(false, static_cast<int>(request));
        if (fds.empty()) return;
        if (::poll(fds.data(), fds.size(), -1) < 0) return;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (what[i].first)
                TakeAnswer(what[i].second);
            else
                TakeReport(static_cast<std::uint32_t>(what[i].second));
        }
    }

    // One answer from state `n` about a swipe asked of it.
    void TakeAnswer(int n) {
        Asked& asked = asked_.at(n);
        Report report;
        int fd = -1;
        if (ChannelOf(n).Receive(&report, sizeof report, &fd) != static_cast<ssize_t>(sizeof report)) {
            if (fd >= 0) ::close(fd);
            StateGone(n);
            return;
        }
        asked.owed -= 1;
        unanswered_ -= 1;
        switch (report.kind) {
        case Report::Forked:
            if (fd < 0 || report.pid <= 0) {
                result_.crashes += 1;
                requests_.erase(report.request);
                break;
            }
            requests_[report.request].forkDepth = nodes_[n].forkDepth + 1;
            running_.emplace(report.request, Channel(std::exchange(fd, -1)));
            pids_[report.request] = report.pid;
            break;
        case Report::Playing:
            // The state plays its last swipe itself: its channel now carries that report.
            requests_[report.request].forkDepth = nodes_[n].forkDepth;
            running_.emplace(report.request, std::move(paused_.at(n)));
            break;
        case Report::Skipped:
            if (options_.explore) GraphSwipe(requests_[report.request], nodes_[n].board, false);
            requests_.erase(report.request);
            break;
        case Report::Reached:
            requests_.erase(report.request);
            break;
        }
        if (fd >= 0) ::close(fd);
        if (asked.owed == 0 && asked.lastSent && n != 0) {
            // Answered its last swipe: it is playing it, or has left.
            asked_.erase(n);
            paused_.erase(n);
        }
    }

    void StateGone(int n) {
        Asked& asked = asked_.at(n);
        result_.crashes += asked.owed;
        unanswered_ -= asked.owed;
        asked_.erase(n);
        if (n == 0) {
            // Nothing more can be made from the start state.
            root_.Close();
            layers_.clear();
            ready_.clear();
            queue_.clear();
            return;
        }
        paused_.erase(n);
        std::erase_if(queue_, [&](const Swipe& s) { return s.node == n; });
    }

    void TakeReport(std::uint32_t request) {
        auto node = running_.extract(request);
        Channel channel = std::move(node.mapped());
        pids_.erase(request);
        const Request req = requests_[request];
        requests_.erase(request);
        std::vector<char>& buffer = reportBuffer_;
        buffer.resize(sizeof(Report) + kMaxKey);
        const ssize_t got = channel.Receive(buffer.data(), buffer.size());
        Report report;
        if (got < static_cast<ssize_t>(sizeof report)) {
            result_.crashes += 1;
            return;
        }
        std::memcpy(&report, buffer.data(), sizeof report);
        result_.swipesPlayed += 1;
        if (req.replayOf >= 0) {
            nodes_[req.replayOf].forkDepth = req.forkDepth;
            paused_.emplace(req.replayOf, std::move(channel));
            ready_.push_back(req.replayOf);
            return;
        }
        const std::size_t keyLength =
            std::min<std::size_t>(report.keyLength, static_cast<std::size_t>(got) - sizeof report);
        Consider(req, report, std::string(buffer.data() + sizeof report, keyLength), std::move(channel));
    }

    void Consider(const Request& req, const Report& report, std::string key, Channel channel) {
        const auto status = static_cast<LevelRunner::Status>(report.status);
        const int cost = report.moves;
        if (options_.explore) Record(req, status, key, cost);
        if (cost > options_.maxMoves) return;
        if (status == LevelRunner::Status::Complete) {
            if (!best_ || cost < nodes_[*best_].cost ||
                (cost == nodes_[*best_].cost && Precedes(req.parent, req.swipe, *best_))) {
                nodes_.push_back(Node{req.parent, req.swipe, cost, false});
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
        nodes_.push_back(Node{req.parent, req.swipe, cost, false, req.forkDepth, options_.explore ? BoardOf(key) : 0});
        if (seen != seen_.end()) {
            // Reached more cheaply now: the dearer copy gives way.
            nodes_[seen->second].superseded = true;
            if (seen->second != 0 && !IsExpanding(seen->second)) paused_.erase(seen->second);
            seen->second = n;
        } else {
            seen_.emplace(std::move(key), n);
            result_.states += 1;
        }
        // Forking costs more the longer the line of processes behind the
        // parent (the kernel links each child's memory to every ancestor's),
        // so a state deep in that line is rebuilt from the start instead. A
        // path too long for one replay message is always kept.
        const bool keep = static_cast<int>(paused_.size()) < options_.maxPausedStates &&
                          req.forkDepth <= options_.maxForkDepth;
        if (keep || PathTo(n).size() > kMaxPath) paused_.emplace(n, std::move(channel));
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

    bool IsExpanding(int n) const {
        return asked_.contains(n) ||
               std::any_of(queue_.begin(), queue_.end(), [&](const Swipe& s) { return s.node == n; });
    }

    void Shutdown() {
        // Children still playing a swipe are stopped; paused states leave
        // when their channel closes.
        for (const auto& [request, pid] : pids_)
            ::kill(pid, SIGKILL);
        running_.clear();
        asked_.clear();
        queue_.clear();
        paused_.clear();
        root_.Close();
    }

    void FillSolution() {
        if (!best_) return;
        result_.solvable = true;
        result_.moves = nodes_[*best_].cost;
        result_.swipes = PathTo(*best_);
    }

    LevelRunner& run_;
    const Solver::Options& options_;
    int workers_ = 1;
    Solver::Result result_;

    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> seen_;
    std::map<int, std::deque<int>> layers_; // cost -> states still to expand
    int cost_ = 0;
    std::optional<int> best_;

    Channel root_;
    std::unordered_map<int, Channel> paused_;
    std::map<int, Asked> asked_;
    std::deque<Swipe> queue_; // swipes of the states being expanded, not yet asked
    std::deque<int> ready_;   // rebuilt states waiting to be expanded
    std::map<std::uint32_t, Channel> running_;
    std::unordered_map<std::uint32_t, pid_t> pids_;
    std::unordered_map<std::uint32_t, Request> requests_;
    std::uint32_t nextRequest_ = 1;
    int unanswered_ = 0;
    std::vector<char> reportBuffer_;
    std::unordered_map<std::string, int> graphIds_;
    int expandedBoards_ = 1;
};

// While searching, this process adopts the processes whose parents have
// left and lets the system reap every one of them, so no exited state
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
