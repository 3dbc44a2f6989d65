// Move resolution: passes, figures, rollback, collision repair, edge flags,
// counting with its two events, the drop-in, repeat moves and the freeze.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/Connection.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Direction = Brick::Direction;

namespace {

class BrickMoveTest : public BoardFixture {
  protected:
    void CountEvents() {
        board().onFirstMove.AddListener([this] { ++firstMoves; }, this);
        board().onNewTurn.AddListener([this] { ++turns; }, this);
    }
    int firstMoves = 0;
    int turns = 0;
};

TEST_F(BrickMoveTest, SlidesAndStopsFrontFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> floor, bricks;
        Direction swipe;
        std::vector<Vec2i> after;
    };
    const std::vector<Case> cases = {
        {"to the border", {"....."}, {".B..."}, Direction::Right, {{5, 1}}},
        {"to a wall", {"...#."}, {"B...."}, Direction::Right, {{3, 1}}},
        {"a follower stops one cell behind", {"....."}, {"B.B.."}, Direction::Right, {{4, 1}, {5, 1}}},
        {"north up a column", {".", ".", ".", "."}, {".", "B", ".", "B"}, Direction::Up, {{1, 3}, {1, 4}}},
        {"a figure stops at its shortest limit",
         {"...#", "...."},
         {"B...", "B..."},
         Direction::Right,
         {{3, 1}, {3, 2}}},
        {"beside a wall a figure does not move",
         {"#...", "...."},
         {"....", "BB.."},
         Direction::Up,
         {{1, 1}, {2, 1}}},
        {"group bricks stay out of ordinary moves", {"....."}, {"1..B."}, Direction::Left, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(c.floor, c.bricks);
        Load(scene);
        Swipe(c.swipe);
        Settle();
        EXPECT_EQ(BrickCells(), c.after);
        ExpectGridMatchesBricks();
        for (Brick* b : Bricks()) {
            EXPECT_EQ(b->gameObject().Position(), board().CellToWorld(b->position))
                << "travelled to its cell";
            EXPECT_FALSE(b->CanMove());
            EXPECT_FALSE(b->isProcessed);
        }
    }
}

TEST_F(BrickMoveTest, EdgeFlagsBarOnlyTheWayAcrossTheSide) {
    // A saw on the west side of cell (3, 2) bars crossing into it from the
    // west but lets a brick arriving from the north pass.
    BoardScene scene(
        {
            "...#",
            "....",
            "....",
        },
        {
            "..B.",
            "B...",
            "....",
        });
    scene.Saw({3, 2}, 'W');
    Load(scene);
    Swipe(Direction::Right);
    Settle();
    EXPECT_EQ(BrickAt({2, 2}) != nullptr, true) << "stopped before the saw";
    Swipe(Direction::Down);
    Settle();
    EXPECT_NE(BrickAt({3, 1}), nullptr) << "passed down through the saw's cell";
    EXPECT_NE(BrickAt({2, 1}), nullptr);
    ExpectGridMatchesBricks();
}

// The front of a figure steps while a loose brick follows into the cell it
// left; then the figure's rear is barred, the front steps back, and
// collision repair sends the loose brick back in turn.
TEST_F(BrickMoveTest, RollbackOfAFigureSendsAFollowerBack) {
    BoardScene real(
        {
            "......",
            "......",
            "..#...",
        },
        {
            ".BB...",
            "BBB...",
            "B.....",
        });
    Load(real);
    Brick* loose = BrickAt({2, 3});
    ASSERT_NE(loose, nullptr);
    // Free the loose brick from the figure it was joined to at registration.
    // Up moves nothing here, so the repeat move of each cut changes nothing.
    board().moveDirection = Direction::Up;
    std::vector<Connection*> cuts;
    for (const auto& ref : board().allConnections)
        if (Connection* c = ref.get(); c->brick_1.get() == loose || c->brick_2.get() == loose)
            cuts.push_back(c);
    ASSERT_EQ(cuts.size(), 2u);
    for (Connection* c : cuts)
        c->Slice();
    Settle();
    ASSERT_TRUE(loose->ConnectedBricks().empty());
    ASSERT_EQ(BrickCells(), (std::vector<Vec2i>{{1, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}));

    Swipe(Direction::Right);
    Settle();
    // The rear brick (1, 1) had room for one cell only (wall at (3, 1)), so
    // the figure moved one cell and the loose brick sits right behind it.
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{2, 1}, {2, 2}, {3, 2}, {4, 2}, {3, 3}, {4, 3}}));
    EXPECT_EQ(loose->position, Vec2i(3, 3));
    ExpectGridMatchesBricks();
}

TEST_F(BrickMoveTest, CountsOnlyMovesThatMoveSomething) {
    BoardScene scene(std::vector<std::string>(9, "........."),
                     {".........", ".........", ".........", ".........", ".........", ".........",
                      ".........", ".B.......", "........."});
    Load(scene);
    CountEvents();
    Swipe(Direction::Left);
    Settle();
    EXPECT_NE(BrickAt({1, 2}), nullptr);
    EXPECT_EQ(board().MovesCount(), 1);
    EXPECT_EQ(firstMoves, 1);
    EXPECT_EQ(turns, 1);
    const float firstMoveTime = board().firstMoveTime;
    EXPECT_GT(firstMoveTime, 0);

    Swipe(Direction::Left); // into the border: nothing moves
    Settle();
    EXPECT_EQ(board().MovesCount(), 1);
    EXPECT_EQ(turns, 1);

    Swipe(Direction::Up);
    Settle();
    EXPECT_EQ(board().MovesCount(), 2);
    EXPECT_EQ(firstMoves, 1) << "only the level's first counted move";
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(board().firstMoveTime, firstMoveTime);
}

TEST_F(BrickMoveTest, BricksAgainstTheBorderBounceWithoutMoving) {
    BoardScene scene({"....."}, {"..BBB"});
    Load(scene);
    CountEvents();
    Swipe(Direction::Right);
    engine.RunUntil([this] { return !board().movingBricks.empty(); }, 10);
    ASSERT_EQ(board().movingBricks.size(), 3u) << "barred bricks are re-targeted to their own cells";
    Settle();
    EXPECT_EQ(board().MovesCount(), 0);
    EXPECT_EQ(turns, 0);
    for (Brick* b : Bricks()) {
        // Moving east, a stopped brick widens across the move, in z.
        EXPECT_GT(b->gameObject().localScale.z, 1.0f);
        EXPECT_FLOAT_EQ(b->gameObject().localScale.x, 1.0f);
    }
    engine.RunFrames(40);
    for (Brick* b : Bricks())
        EXPECT_EQ(b->gameObject().localScale, Vec3(1.0f)) << "the bounce is over";
}

TEST_F(BrickMoveTest, SwipesMadeWhileBricksTravelArePlayedInTurn) {
    BoardScene scene(
        {
            "....",
            "....",
            "....",
        },
        {
            "....",
            ".B..",
            "....",
        });
    Load(scene);
    Brick& b = *BrickAt({2, 2});
    Swipe(Direction::Right);
    Swipe(Direction::Up);
    Swipe(Direction::Left);
    // A move is resolved before anything travels, so where the brick is seen
    // when a move counts is where the previous move left it at rest.
    std::vector<Vec3> seenAt;
    board().onNewTurn.AddListener([&] { seenAt.push_back(b.gameObject().Position()); }, this);
    Settle();
    EXPECT_EQ(board().MovesCount(), 3);
    EXPECT_THAT(seenAt, ElementsAre(board().CellToWorld({2, 2}), board().CellToWorld({4, 2}),
                                    board().CellToWorld({4, 3})));
    EXPECT_EQ(b.position, Vec2i(1, 3));
}

TEST_F(BrickMoveTest, TravelSquashesAlongTheMoveAndTakesSpeedTimesStep) {
    BoardScene scene({"..........."}, {"B.........."});
    Load(scene);
    Brick& b = *BrickAt({1, 1});
    EXPECT_FLOAT_EQ(board().speed, 35);
    const Vec3 start = b.gameObject().Position();
    Swipe(Direction::Right);
    // The move is played at a physics step; the next steps carry the brick.
    engine.RunUntil([&] { return b.isMoving; }, 10);
    const Vec3 before = b.gameObject().Position();
    RunPhysicsSteps(2);
    const Vec3 after = b.gameObject().Position();
    EXPECT_NEAR(after.x - before.x, 2 * 0.02f * 35, 1e-3f);
    EXPECT_GT(after.x, start.x);
    EXPECT_NEAR(b.gameObject().localScale.z, 1 - 0.7f * 0.25f, 1e-3f) << "0.825 deep at 35 units a second";
    EXPECT_FLOAT_EQ(b.gameObject().localScale.x, 1.0f);
    Settle();
    EXPECT_EQ(b.position, Vec2i(11, 1));
}

TEST_F(BrickMoveTest, TheDropInDiscardsSwipesUntilTheBricksLand) {
    BoardScene scene({"...."}, {"B..."});
    scene.Animated();
    Load(scene);
    Brick& b = *BrickAt({1, 1});
    EXPECT_FALSE(board().IsInitialized());
    EXPECT_FLOAT_EQ(b.gameObject().Position().y, 100);
    Swipe(Direction::Right);
    engine.RunFrames(10);
    EXPECT_EQ(board().MovesCount(), 0);
    EXPECT_EQ(b.position, Vec2i(1, 1));
    EXPECT_TRUE(BrickCutGame::Instance(engine.world())->swipeQueue.empty()) << "taken and discarded";
    engine.RunUntil([this] { return board().IsInitialized(); }, 300);
    ASSERT_TRUE(board().IsInitialized());
    EXPECT_FLOAT_EQ(b.gameObject().Position().y, 0);
    Swipe(Direction::Right);
    Settle();
    EXPECT_EQ(b.position, Vec2i(4, 1));
    EXPECT_EQ(board().MovesCount(), 1);
}

TEST_F(BrickMoveTest, AFrozenBoardIgnoresMovesAndResumesItsTravel) {
    BoardScene scene({"......"}, {"B....."});
    Load(scene);
    Brick& b = *BrickAt({1, 1});
    Swipe(Direction::Right);
    engine.RunUntil([&] { return b.isMoving; }, 10);
    RunPhysicsSteps(1);
    board().ForceStop();
    board().isInitialized = false;
    const Vec3 frozenAt = b.gameObject().Position();
    engine.RunFrames(20);
    EXPECT_EQ(b.gameObject().Position(), frozenAt);
    board().MoveBricks(Direction::Left, true);
    EXPECT_EQ(b.position, Vec2i(6, 1)) << "a move on a frozen board changes nothing";
    board().Resume();
    Settle();
    EXPECT_EQ(b.gameObject().Position(), board().CellToWorld({6, 1}));
    EXPECT_EQ(board().MovesCount(), 1);
}

} // namespace
