// Spike cells: toggling on counted moves, figures sinking only when wholly
// on raised spikes, the failure it brings for playable bricks only.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/SpikeCell.h"
#include "platform/render/ParticleSystem.h"

using Direction = Brick::Direction;
using FieldCellState = Brick::FieldCellState;

namespace {

// Scenes are drawn with the top row first, so the last string is y = 1, and x counts from 1. In
// the floor, '^' starts raised and '_' lowered; in the bricks, 'B' is playable and a digit is a
// group brick.
class SpikeCellTest : public BoardFixture {
  protected:
    SpikeCell* Spike() { return engine.world().FindFirst<SpikeCell>(); }
    // Waits for the board to rest, or for a sinking brick on a board the
    // failure froze, which never counts as arrived.
    void SettleOrFreeze() {
        // Either condition ends the wait: a frozen board or one with nothing moving. The further
        // 60 frames give a sinking brick time to go down.
        engine.RunUntil([this] { return !board().IsInitialized() || board().MovingBricksCount() == 0; }, 600);
        engine.RunFrames(60);
    }
};

TEST_F(SpikeCellTest, RisingSpikesKillABrickThatRestsOnThem) {
    BoardScene scene(
        {
            "....",
            "....",
            "...^",
        },
        {
            "B...",
            "....",
            "B...",
        });
    Load(scene);
    SpikeCell& spike = *Spike();
    // Taken before the swipe, because BrickAt looks up by cell and this brick is about to leave
    // (1, 1).
    Brick& victim = *BrickAt({1, 1});
    Swipe(Direction::Right); // counted: the spikes go down as the brick arrives
    Settle();
    EXPECT_FALSE(spike.isOpen);
    EXPECT_EQ(victim.position, Vec2i(4, 1));
    EXPECT_FALSE(board().HasCellState({4, 1}, FieldCellState::Spike));
    // If the first swipe had already frozen the board, the second would prove nothing about
    // resting bricks.
    ASSERT_TRUE(board().IsInitialized());

    // The upper brick drops from (4, 3) to (4, 2), where the victim below stops it. The victim
    // stays at (4, 1) while the counted move raises the spikes under it.
    Swipe(Direction::Down); // moves only the other brick, yet counts
    SettleOrFreeze();
    EXPECT_TRUE(victim.isFinished);
    EXPECT_FALSE(board().IsInitialized()) << "a playable brick's death freezes the board";
    EXPECT_FLOAT_EQ(victim.gameObject().Position().y, -1);
    EXPECT_EQ(board().droppingBricks, 1) << "a frozen board never lets it arrive";
    EXPECT_TRUE(board().activeSpikeCells.empty()) << "the cell it died on is out of the game";
    EXPECT_FALSE(board().HasCellState({4, 1}, FieldCellState::Spike));
    EXPECT_EQ(board().OccupancyAt({4, 1}), 0);
    const int listeners = static_cast<int>(board().onNewTurn.ListenerCount());
    // The cell listened for new turns, so its removal must also take the listener away.
    EXPECT_EQ(listeners, 0);
}

TEST_F(SpikeCellTest, AFigureSinksOnlyWhenWhollyOnRaisedSpikes) {
    struct Case {
        const char* name;
        std::vector<std::string> floor;
        bool dies;
    };
    // The two stacked bricks are joined and arrive at (4, 2) and (4, 1). In the first case only
    // the upper one has spikes under it, so the plain floor below saves both; in the second, both
    // cells rise together.
    const Case cases[] = {
        {"one brick on spikes", {"..._", "...."}, false},
        {"both on spikes", {"..._", "..._"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(c.floor, {"B...", "B..."});
        Load(scene);
        Swipe(Direction::Right); // counted: the spikes rise under the arriving figure
        SettleOrFreeze();
        // After a survival the raised spikes remain on the grid; after a death their cell is gone
        // from it.
        EXPECT_EQ(board().HasCellState({4, 2}, FieldCellState::Spike), !c.dies);
        EXPECT_EQ(Bricks().size(), c.dies ? 0u : 2u);
        EXPECT_EQ(board().IsInitialized(), !c.dies);
    }
}

TEST_F(SpikeCellTest, OnlyCountedMovesToggleTheSpikes) {
    BoardScene scene(
        {
            "^..",
            "_..",
        },
        {
            "...",
            "..B",
        });
    Load(scene);
    auto spikes = engine.world().FindAll<SpikeCell>();
    ASSERT_EQ(spikes.size(), 2u);
    // The brick already stands at x = 3, the last column.
    Swipe(Direction::Right); // into the border: not counted
    Settle();
    EXPECT_EQ(board().MovesCount(), 0);
    EXPECT_TRUE(board().HasCellState({1, 2}, FieldCellState::Spike));
    EXPECT_FALSE(board().HasCellState({1, 1}, FieldCellState::Spike));
    // Counted, as the brick moves from (3, 1) to (3, 2), so both cells toggle.
    Swipe(Direction::Up);
    Settle();
    // Cells that start opposite stay opposite.
    EXPECT_FALSE(board().HasCellState({1, 2}, FieldCellState::Spike));
    EXPECT_TRUE(board().HasCellState({1, 1}, FieldCellState::Spike));
    // The brick does travel back to (3, 1), but false marks the push as uncounted, so the spikes
    // must stay as the last turn left them.
    board().MoveBricks(Direction::Down, false); // a button's push: not a turn
    Settle();
    EXPECT_TRUE(board().HasCellState({1, 1}, FieldCellState::Spike));
}

TEST_F(SpikeCellTest, AGroupBrickDyingOnSpikesDoesNotFailTheLevel) {
    BoardScene scene(
        {
            "_...",
            "....",
        },
        {
            "1...",
            "...B",
        });
    Load(scene);
    EXPECT_EQ(board().nonPlayableBricks, 1);
    // Only the playable brick slides, from (4, 1) to (1, 1). The turn it counts raises the spikes
    // at (1, 2) under the waiting group brick.
    Swipe(Direction::Left);
    Settle();
    EXPECT_TRUE(board().IsInitialized());
    EXPECT_EQ(board().nonPlayableBricks, 0);
    EXPECT_EQ(board().ActiveBricksCount(), 1);
    EXPECT_EQ(Bricks().size(), 1u);
    // Unlike on a frozen board, the fall runs to its end here, so the counter returns to 0.
    EXPECT_EQ(board().droppingBricks, 0) << "the group brick arrived at the bottom";
}

TEST_F(SpikeCellTest, ABrickCrossingSpikesSetsOffTheirSparks) {
    BoardScene scene({"._.."}, {"B..."});
    Load(scene);
    ParticleSystem* sparks = Spike()->particleSystem.get();
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->IsPlaying());
    // The brick passes over x = 2 on its way to x = 4. It does not stop there, so the sparks come
    // from the crossing alone.
    Swipe(Direction::Right);
    Settle();
    EXPECT_TRUE(sparks->IsPlaying());
}

TEST_F(SpikeCellTest, RaisedSpikesAreOnTheGridWhicheverStartsFirst) {
    // Both start orders are tried because a raised cell must be entered on the grid whether the
    // board exists before it or after it.
    for (const bool controllerLast : {false, true}) {
        SCOPED_TRACE(controllerLast ? "spike cells start first" : "the board is built first");
        BoardScene scene({"^._"}, {"..B"});
        if (controllerLast) scene.ControllerLast();
        Load(scene);
        EXPECT_TRUE(board().HasCellState({1, 1}, FieldCellState::Spike));
        EXPECT_FALSE(board().HasCellState({3, 1}, FieldCellState::Spike));
        Swipe(Direction::Left); // the spikes swap as the brick arrives on the one going down
        Settle();
        EXPECT_FALSE(board().HasCellState({1, 1}, FieldCellState::Spike));
        EXPECT_TRUE(board().HasCellState({3, 1}, FieldCellState::Spike));
        // The brick survives on (1, 1), as those spikes went down, while the ones it left at (3,
        // 1) rose behind it.
        EXPECT_NE(BrickAt({1, 1}), nullptr);
    }
}

TEST_F(SpikeCellTest, ALevelsSpikeCellsLeaveWithIt) {
    BoardScene first({"^_^"}, {"..."});
    Load(first);
    // Lowered cells register and listen as raised ones do, so all three count.
    EXPECT_EQ(board().activeSpikeCells.size(), 3u);
    EXPECT_EQ(board().onNewTurn.ListenerCount(), 3u);
    BoardScene second({"._."}, {"B.."});
    engine.content().AddScene("Second", second.ToJson());
    ASSERT_TRUE(engine.world().LoadSceneNow("Second").empty());
    engine.RunFrames(1);
    // One, not four: the cells of the first level must have removed themselves and their listeners
    // when it was replaced.
    EXPECT_EQ(board().activeSpikeCells.size(), 1u);
    EXPECT_EQ(board().onNewTurn.ListenerCount(), 1u);
}

} // namespace

// The board tells the layers above of a lost level through its event, once,
// with its reason; a group brick is no player's brick and fails nothing.
TEST_F(SpikeCellTest, OnlyALostPlayableBrickRaisesTheLevelFailureOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> floor, bricks;
        Direction swipe;
        std::vector<Board::FailReason> expected;
    };
    const std::vector<Case> cases = {
        {"a playable brick sinks",
         {"_...", "...."},
         {"B...", "...B"},
         Direction::Left,
         {Board::FailReason::BrickLost}},
        {"a group brick sinks", {"_...", "...."}, {"1...", "...B"}, Direction::Left, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(BoardScene(c.floor, c.bricks));
        // Comparing the whole list checks the reason, that it came just once, and, for the group
        // brick, that nothing came at all.
        std::vector<Board::FailReason> raised;
        board().onLevelFailed.AddListener([&](Board::FailReason reason) { raised.push_back(reason); });
        Swipe(c.swipe);
        SettleOrFreeze();
        // More frames after the outcome, so that a second, late report would still be caught.
        engine.RunFrames(30);
        EXPECT_EQ(raised, c.expected);
        // The listener holds a reference to this pass's local list, so it must be gone before the
        // list is destroyed.
        board().onLevelFailed.RemoveAllListeners();
    }
}
