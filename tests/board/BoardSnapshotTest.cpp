// A board put back from a snapshot plays on exactly as the unbroken path
// does, on tiny levels with each board element; and a snapshot that cannot
// be taken or put back says why instead of giving a wrong board.
#include "board/BoardSnapshot.h"
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/BoardState.h"
#include "board/Brick.h"
#include "board/CustomCell.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Plays a level swipe by swipe, taking the board's bytes before each swipe, then puts each of
// those boards back from some other position and compares the rest of the path with the first run.
// The fixture owns one engine and one LevelRunner, and the tests share its Start and Play. Start
// comes first, as it loads the level and waits for rest, and a BoardSnapshot is then built on that
// runner. The other tests bring Take and Restore to a refusal and look for the reason in the error
// text, or compare a search on one worker with a search on two.
std::string Level(const std::string& name) {
    return std::string(KERF_TEST_DATA) + "/" + name + ".json";
}

// What the solver compares after a swipe.
struct After {
    std::string key;
    // When the board does not come to rest in time, that is passed to CurrentStatus, so a run that
    // hangs is compared through this field too.
    LevelRunner::Status status = LevelRunner::Status::Playing;
    int moves = 0;
    // All three fields count, so the same position reached with another number of moves is a
    // mismatch.
    bool operator==(const After&) const = default;
};

// googletest uses this for failure messages. The key is given by its size only, because its bytes
// would not read well in a message.
std::ostream& operator<<(std::ostream& out, const After& a) {
    return out << LevelRunner::StatusName(a.status) << ", " << a.moves << " moves, key of " << a.key.size()
               << " bytes";
}

// The letters of path and scramble must be ones that LevelRunner::DirectionOf knows, since Play
// dereferences its answer without a check.
struct SnapshotCase {
    const char* name;
    const char* level;
    const char* path;     // played unbroken, snapshot after every swipe
    const char* scramble; // played from the start before each restore, to leave the world elsewhere
};

// googletest finds this overload through the argument's type and shows the case by its name
// instead of dumping the struct.
void PrintTo(const SnapshotCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class BoardSnapshotTest : public ::testing::Test {
  protected:
    // The body runs after engine and run are constructed but before a test calls Start, so the
    // behaviours are registered by the time a level is loaded.
    BoardSnapshotTest() { RegisterGameBehaviours(); }
    // The body runs before the members are destroyed, so the world is emptied while the runner and
    // the engine still exist.
    ~BoardSnapshotTest() override { engine.world().Clear(); }

    // It returns void because the ASSERT macros leave the function with a plain return.
    void Start(const std::string& level) {
        ContentErrors errors;
        ASSERT_EQ(run.Load(level, errors), LevelRunner::LoadResult::Loaded) << ToString(errors);
        ASSERT_TRUE(run.RunUntilStarted(36000));
        // The limit is a frame number and not a count, hence the sum. At 1/60 second a frame, 6000
        // frames give the board 100 seconds of game time to settle.
        ASSERT_TRUE(run.RunUntilRest(run.Frames() + 6000));
    }

    // One swipe as the solver plays it: the first from the start through the
    // controller's queue, later ones as the input sequence makes them.
    After Play(char swipe, bool fromStart) {
        if (fromStart)
            run.Swipe(*LevelRunner::DirectionOf(swipe));
        else
            run.PlayQueuedMove(*LevelRunner::DirectionOf(swipe));
        // Running out of frames does not fail here; it goes into the status, so the comparison in
        // the test reports it together with the key and the moves.
        const bool timedOut = !run.RunUntilRest(run.Frames() + 6000);
        return {BoardState::Read(engine.world()).Key(), run.CurrentStatus(timedOut), board().MovesCount()};
    }

    Board& board() { return run.board(); }

    // The fixed seed and frame time let two runs of the same swipes be compared exactly. The
    // engine must stay declared before run, which is constructed from it and has to be destroyed
    // first.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    LevelRunner run{engine};
};

// Only the path test takes parameters; the refusal tests use the plain fixture, so they are not
// repeated for each level.
class BoardSnapshotPlayTest : public BoardSnapshotTest, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(BoardSnapshotPlayTest, RestoredBoardPlaysOnAsTheUnbrokenPath) {
    const SnapshotCase& c = GetParam();
    const std::string path = c.path;
    Start(Level(c.level));
    BoardSnapshot snapshot(run);
    ASSERT_EQ(snapshot.SetUpError(), "");
    std::string error;
    const std::string startKey = BoardState::Read(engine.world()).Key();
    // The unbroken path, with the board's bytes before each swipe.
    std::vector<std::string> before;
    std::vector<After> unbroken;
    // before[i] holds the board ahead of swipe i + 1 and unbroken[i] the result of that swipe.
    // Both grow by one in each round, so they keep the same length even when the loop ends early.
    for (std::size_t i = 0; i < path.size(); ++i) {
        std::optional<std::string> bytes = snapshot.Take(error);
        ASSERT_TRUE(bytes) << "before swipe " << i + 1 << ": " << error;
        before.push_back(*bytes);
        unbroken.push_back(Play(path[i], i == 0));
        // The result of a finishing or failing swipe is already recorded here. Going on would
        // fail, as Take refuses a level that is over.
        if (unbroken.back().status != LevelRunner::Status::Playing) break;
    }
    // Swipes that move nothing would repeat a key and prove little, so the start and the results
    // together must hold at least three different boards.
    std::set<std::string> boards{startKey};
    for (const After& a : unbroken)
        boards.insert(a.key);
    ASSERT_GE(boards.size(), 3u) << "the path should go through several boards";

    for (std::size_t from = 0; from < before.size(); ++from) {
        SCOPED_TRACE("restored before swipe " + std::to_string(from + 1));
        // Leave the world somewhere else first, finished or failed maybe.
        ASSERT_TRUE(snapshot.Restore(before[0], error)) << error;
        const std::string scramble = c.scramble;
        // The scramble begins on the restored start board, so its first swipe goes through the
        // controller's queue, as in the unbroken run.
        for (std::size_t i = 0; i < scramble.size(); ++i)
            if (Play(scramble[i], i == 0).status != LevelRunner::Status::Playing) break;

        ASSERT_TRUE(snapshot.Restore(before[from], error)) << error;
        // Taking again before a swipe is played shows a difference at its source, not only later
        // as a path that drifts apart. It is an EXPECT, so the path is still played after a
        // mismatch.
        const std::optional<std::string> again = snapshot.Take(error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(*again, before[from]) << "a restored board, taken again, gives other bytes";
        // i is the place in the whole path, not the count since the restore. From the third board,
        // play goes on with i = 2 and so through PlayQueuedMove, just as it did the first time.
        for (std::size_t i = from; i < unbroken.size(); ++i)
            ASSERT_EQ(Play(path[i], i == 0), unbroken[i]) << "after swipe " << i + 1 << " of " << path;
    }
}

// A path of eight swipes that stays in play to its last swipe is replayed from eight boards, 8 + 7
// + ... + 1 = 36 swipes besides the scrambles. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, BoardSnapshotPlayTest,
    ::testing::Values(SnapshotCase{"SawCutsAPair", "saw_cut", "RLDURLDU", "DDLL"},
                      SnapshotCase{"SawFunnel", "saw_funnel", "RDLURDUL", "LURD"},
                      SnapshotCase{"CutFreesPiece", "rules/cut_frees_piece", "RLRLUD", "LRL"},
                      SnapshotCase{"SquareCut", "rules/square_cut", "RDLURDLU", "DRUL"},
                      SnapshotCase{"CutDropsPieceOnHole", "rules/cut_drops_piece_on_hole", "RLDR", "DLUR"},
                      SnapshotCase{"HoleChain", "rules/hole_chain", "LUDR", "R"},
                      SnapshotCase{"SpikesToggle", "rules/spike_toggle_counted", "URDLURDL", "RUDL"},
                      SnapshotCase{"PushOntoSpike", "rules/push_onto_spike", "UDUDR", "R"},
                      SnapshotCase{"DoorAndKey", "door_key", "LURDLURD", "DR"},
                      SnapshotCase{"DoorsBothWays", "rules/door_both_ways", "LRLRUD", "RL"},
                      SnapshotCase{"DirectionButtons", "rules/two_direction_buttons", "URDLURDL", "RRUU"},
                      SnapshotCase{"ButtonHandover", "rules/button_handover", "RLUDRL", "DU"},
                      SnapshotCase{"GroupSequence", "rules/group_sequence", "RULDRULD", "URUR"},
                      SnapshotCase{"GroupDiesOnSpike", "rules/group_dies_on_spike", "URDLUR", "UR"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What cannot be taken or put back ------------------------------------------------

TEST_F(BoardSnapshotTest, NoSnapshotOfABoardInMotionOrOfALevelOver) {
    Start(Level("hole_single"));
    BoardSnapshot snapshot(run);
    std::string error;
    run.Swipe(Brick::Direction::Right);
    // Two frames are enough for the swipe to be played and the bricks to set off, but not to
    // arrive; the assertion on the moving bricks holds the test to that.
    run.RunFrame();
    run.RunFrame();
    ASSERT_GT(board().MovingBricksCount(), 0);
    EXPECT_FALSE(snapshot.Take(error));
    EXPECT_NE(error.find("moving"), std::string::npos) << error;

    // The same swipe is now let run to its end, which completes the level, so the second refusal
    // has another cause than motion.
    ASSERT_TRUE(run.RunUntilRest(run.Frames() + 6000));
    ASSERT_EQ(run.CurrentStatus(false), LevelRunner::Status::Complete);
    error.clear();
    EXPECT_FALSE(snapshot.Take(error));
    EXPECT_NE(error.find("no longer being played"), std::string::npos) << error;
}

TEST_F(BoardSnapshotTest, NoSnapshotWhileSomethingElseListensToTheTurns) {
    Start(Level("saw_cut"));
    // Only the address matters: it is the key under which the listener is added and later removed.
    const int owner = 0;
    board().onNewTurn.AddListener([] {}, &owner);
    BoardSnapshot snapshot(run);
    std::string error;
    EXPECT_FALSE(snapshot.Take(error));
    EXPECT_NE(error.find("listeners on its turns"), std::string::npos) << error;
    // The solver says so rather than answer from boards it could not keep.
    Solver::Options options;
    options.workers = 1;
    const Solver::Result result = Solver::Solve(run, options);
    // An unsolvable level would also give false here, so the failure text below is what shows that
    // the search gave up on the snapshot.
    EXPECT_FALSE(result.solvable);
    EXPECT_NE(result.failure.find("listeners on its turns"), std::string::npos) << result.failure;
    // The board outlives this function while owner does not, so the listener goes before its key
    // does.
    board().onNewTurn.RemoveListenersOf(&owner);
}

TEST_F(BoardSnapshotTest, NoSnapshotWhileASequenceItCannotStartAgainRuns) {
    Start(Level("rules/two_direction_buttons"));
    BoardSnapshot snapshot(run);
    std::string error;
    // This Take has to succeed, so that the refusal below can only come from the buttons that are
    // hidden in between.
    ASSERT_TRUE(snapshot.Take(error)) << error;
    // The buttons sinking away (as when a level is skipped) move objects the
    // snapshot would not know how to keep moving.
    CustomCell::HideButtons(engine.world());
    EXPECT_FALSE(snapshot.Take(error));
    EXPECT_NE(error.find("runs a sequence at rest that the snapshot does not know"), std::string::npos)
        << error;
}

// The processes this one has started and not yet lost.
std::vector<pid_t> Children() {
    // Linux keeps a list of children for each thread, so those of the process are gathered over
    // all its tasks. A list that cannot be opened adds nothing.
    std::vector<pid_t> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid; list >> pid;)
            out.push_back(pid);
    }
    return out;
}

// The threads of this process.
int Threads() {
    // Each thread has one directory here, and a default-constructed iterator is the end, so the
    // distance between the two is the number of threads.
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                          std::filesystem::directory_iterator()));
}

TEST_F(BoardSnapshotTest, TheSearchPlaysOnWorkerThreadsAndForksNothing) {
    Start(Level("saw_funnel"));
    Solver::Options options;
    options.workers = 1;
    // The answer of a single worker is the reference for the comparisons at the end.
    const Solver::Result alone = Solver::Solve(run, options);
    ASSERT_TRUE(alone.solvable) << alone.failure;

    options.workers = 2;
    // Counted just before the second search, so threads that the process already has do not
    // disturb the expected number.
    const int before = Threads();
    int most = 0;
    bool forked = false;
    // The workers exist only while Solve runs, so threads and children are sampled from inside the
    // search and the highest count is kept.
    options.onLayer = [&](int, int, int) {
        most = std::max(most, Threads());
        forked = forked || !Children().empty();
    };
    const Solver::Result result = Solver::Solve(run, options);
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.workers, 2);
    EXPECT_EQ(most, before + 2) << "two worker threads beside this one";
    EXPECT_FALSE(forked);
    EXPECT_EQ(Threads(), before) << "every worker has ended";
    // How the work is shared out must not show in the answer, nor in the number of states.
    EXPECT_EQ(result.moves, alone.moves);
    EXPECT_EQ(result.swipes, alone.swipes);
    EXPECT_EQ(result.states, alone.states);
}

// make is a plain function pointer, so the lambdas cannot capture; the good bytes and those of the
// other level are handed in instead.
struct BadBytes {
    const char* name;
    std::string (*make)(const std::string& good, const std::string& otherLevel);
    const char* reason;
};

TEST_F(BoardSnapshotTest, BytesThatAreNotThisLevelsBoardAreRefusedAndChangeNothing) {
    Start(Level("saw_funnel"));
    BoardSnapshot other(run);
    std::string error;
    // The bytes are a string of their own and stay usable after the next Start replaces the level
    // they came from.
    const std::optional<std::string> otherLevel = other.Take(error);
    ASSERT_TRUE(otherLevel) << error;

    Start(Level("saw_cut"));
    BoardSnapshot snapshot(run);
    const std::optional<std::string> good = snapshot.Take(error);
    ASSERT_TRUE(good) << error;
    // One swipe is played after the snapshot, so that a refused restore which still touched the
    // board can show in the key or in the move count.
    Play('L', true);
    const std::string keyBefore = BoardState::Read(engine.world()).Key();
    const int movesBefore = board().MovesCount();

    // The empty and the text input are expected to be refused as no snapshot at all, not as cut
    // short, so each reason must be told apart from the others.
    const BadBytes cases[] = {
        {"empty", [](const std::string&, const std::string&) { return std::string(); },
         "not a board snapshot"},
        {"text", [](const std::string&, const std::string&) { return std::string("a board, honest"); },
         "not a board snapshot"},
        {"cut short", [](const std::string& g, const std::string&) { return g.substr(0, g.size() / 2); },
         "cut short"},
        {"overlong", [](const std::string& g, const std::string&) { return g + "x"; }, "overlong"},
        {"another level", [](const std::string&, const std::string& o) { return o; }, "another level"},
        {"another version",
         [](const std::string& g, const std::string&) {
             std::string b = g;
             // This ties the test to the layout: the byte at index 4 must belong to the version.
             // If the header changes, the index has to follow.
             b[4] = static_cast<char>(b[4] + 1);
             return b;
         },
         "another version"},
    };
    for (const BadBytes& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        // One snapshot object serves all the cases, and the good restore after the loop shows that
        // the refusals have not spoilt it.
        EXPECT_FALSE(snapshot.Restore(c.make(*good, *otherLevel), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(BoardState::Read(engine.world()).Key(), keyBefore);
        EXPECT_EQ(board().MovesCount(), movesBefore);
    }
    // The good bytes still put the start back.
    ASSERT_TRUE(snapshot.Restore(*good, error)) << error;
    EXPECT_EQ(board().MovesCount(), 0);
}
