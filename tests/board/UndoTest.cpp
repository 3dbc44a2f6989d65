// Undo puts the live board back as it was before the last counted swipe, in
// the same world the game plays in: one tiny level per board element, the
// board compared as the simulator prints it and by the solver's key (which
// also holds the group steps and pressed buttons), and the same swipe played
// again from the board put back gives the same board it gave the first time.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/BoardState.h"
#include "board/BrickCutGame.h"
#include "board/LevelRunner.h"
#include "board/UndoHistory.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

std::string Level(const std::string& name) {
    return std::string(KERF_TEST_DATA) + "/" + name + ".json";
}

struct Seen {
    std::string json;
    std::string key;
    int moves = 0;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.moves << " moves, " << s.json;
}

struct UndoCase {
    const char* name;
    const char* level;
    const char* before; // played first
    char swipe;         // the counted swipe undone
};

void PrintTo(const UndoCase& c, std::ostream* out) {
    *out << c.name;
}

class UndoTest : public ::testing::Test {
  protected:
    UndoTest() { RegisterGameBehaviours(); }
    ~UndoTest() override { engine.world().Clear(); }

    void Start(const std::string& level) {
        ContentErrors errors;
        ASSERT_EQ(run.Load(level, errors), LevelRunner::LoadResult::Loaded) << ToString(errors);
        ASSERT_TRUE(run.RunUntilStarted(36000));
        ASSERT_TRUE(run.RunUntilRest(run.Frames() + 6000));
        history().offered = [] { return true; };
    }

    void Play(char swipe) {
        run.Swipe(*LevelRunner::DirectionOf(swipe));
        ASSERT_TRUE(run.RunUntilRest(run.Frames() + 6000));
    }

    void Undo() {
        ASSERT_TRUE(history().Request());
        SettleUndo();
    }

    // The undo is taken by the play controller in a physics step at rest.
    void SettleUndo() {
        for (int frame = 0; history().Pending() && frame < 6000; ++frame)
            run.RunFrame();
        ASSERT_FALSE(history().Pending());
        ASSERT_TRUE(run.RunUntilRest(run.Frames() + 6000));
    }

    Seen Now() {
        const BoardState state = BoardState::Read(engine.world());
        nlohmann::ordered_json out;
        state.WriteJson(out);
        return {out.dump(), state.Key(), run.board().MovesCount()};
    }

    UndoHistory& history() { return UndoHistory::Of(engine.world()); }

    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    LevelRunner run{engine};
};

class UndoOneStepTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

} // namespace

TEST_P(UndoOneStepTest, TheBoardAfterUndoIsTheBoardBeforeTheSwipe) {
    const UndoCase& c = GetParam();
    Start(Level(c.level));
    for (const char* s = c.before; *s; ++s)
        Play(*s);
    const Seen before = Now();
    const int steps = history().Steps();
    Play(c.swipe);
    const Seen after = Now();
    ASSERT_EQ(after.moves, before.moves + 1) << "the case's swipe should count";
    ASSERT_NE(after.key, before.key);
    EXPECT_EQ(history().Steps(), steps + 1);

    Undo();
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(history().Steps(), steps);
    // Nothing of the undone swipe lingers: played again, it gives its board again.
    Play(c.swipe);
    EXPECT_EQ(Now(), after);
}

INSTANTIATE_TEST_SUITE_P(Elements, UndoOneStepTest,
                         ::testing::Values(UndoCase{"ACut", "saw_cut", "", 'U'},
                                           UndoCase{"ACutAndADrop", "rules/cut_drops_piece_on_hole", "", 'R'},
                                           UndoCase{"ASpikeKill", "rules/group_dies_on_spike", "", 'R'},
                                           UndoCase{"SpikesRising", "rules/spike_toggle_counted", "UR", 'D'},
                                           UndoCase{"ADoorOpenedByAKey", "door_key", "", 'D'},
                                           UndoCase{"AButtonPush", "rules/two_direction_buttons", "", 'R'},
                                           UndoCase{"AButtonHandedOver", "rules/button_handover", "U", 'R'},
                                           UndoCase{"AGroupMove", "rules/group_sequence", "R", 'U'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, EveryStepBackLeadsToTheStart) {
    Start(Level("rules/group_sequence"));
    std::vector<Seen> boards{Now()};
    for (char s : std::string("RULDRU")) {
        Play(s);
        if (Now().moves != boards.back().moves) boards.push_back(Now());
    }
    ASSERT_GE(boards.size(), 4u);
    ASSERT_EQ(history().Steps(), static_cast<int>(boards.size()) - 1);
    while (boards.size() > 1) {
        boards.pop_back();
        Undo();
        EXPECT_EQ(Now(), boards.back()) << "after stepping back to move " << boards.back().moves;
    }
    EXPECT_EQ(history().Steps(), 0);
    EXPECT_FALSE(history().Request()) << "nothing is left before the start";
}

// A swipe that moves nothing is no move: the undo steps over it to the last
// swipe that counted.
TEST_F(UndoTest, ASwipeThatMovesNothingIsNoStep) {
    Start(Level("saw_cut"));
    const Seen start = Now();
    Play('U');
    Play('U');
    EXPECT_EQ(history().Steps(), 1);
    Undo();
    EXPECT_EQ(Now(), start);
}

// Asked while the bricks still travel, the undo waits for them to stop and
// then takes the board back to before that swipe.
TEST_F(UndoTest, AnUndoAskedWhileBricksMoveWaitsForRest) {
    Start(Level("rules/cut_drops_piece_on_hole"));
    const Seen start = Now();
    run.Swipe(Brick::Direction::Right);
    run.RunFrame();
    run.RunFrame();
    ASSERT_GT(run.board().MovingBricksCount(), 0);
    ASSERT_TRUE(history().Request());
    SettleUndo();
    EXPECT_EQ(Now(), start);
}

TEST_F(UndoTest, AFinishedLevelCannotBeUndone) {
    Start(Level("hole_single"));
    Play('R');
    ASSERT_EQ(run.CurrentStatus(false), LevelRunner::Status::Complete);
    EXPECT_EQ(history().Steps(), 0);
    EXPECT_FALSE(history().Request());
}

TEST_F(UndoTest, NothingIsKeptWhereUndoIsNotOffered) {
    Start(Level("saw_cut"));
    history().offered = [] { return false; };
    Play('U');
    EXPECT_EQ(history().Steps(), 0);
    EXPECT_FALSE(history().Request());
    history().offered = [] { return true; };
    EXPECT_EQ(history().Steps(), 0) << "the swipe made while it was off left no step";
}

// The game's record of the swipes played is what a hint searched beside the
// game replays on the level's start: after undo it still makes the board.
TEST_F(UndoTest, TheSwipesPlayedAfterUndoMakeTheBoardFromTheStart) {
    Start(Level("rules/group_sequence"));
    for (char s : std::string("RULDRU"))
        Play(s);
    Undo();
    Undo();
    const std::string played = run.Game()->playedSwipes;
    ASSERT_LT(played.size(), 6u);
    Engine other(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1});
    LevelRunner replay(other);
    ContentErrors errors;
    ASSERT_EQ(replay.Load(Level("rules/group_sequence"), errors), LevelRunner::LoadResult::Loaded);
    ASSERT_TRUE(replay.RunUntilStarted(36000));
    for (char s : played) {
        replay.Swipe(*LevelRunner::DirectionOf(s));
        ASSERT_TRUE(replay.RunUntilRest(replay.Frames() + 6000));
    }
    EXPECT_EQ(BoardState::Read(other.world()).Key(), Now().key) << "replayed " << played;
    EXPECT_EQ(replay.board().MovesCount(), Now().moves);
}
