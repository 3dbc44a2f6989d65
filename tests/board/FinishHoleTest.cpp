// Finish holes: which figures drop, the arrival with its press and floor
// wave, completion, bricks following into freed cells, and the level skip.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "board/FinishHole.h"
#include "platform/input/Vibration.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/FloorCell.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;
using Direction = Brick::Direction;

namespace {

// Completion is read from the vibration record and the floor wave from the tiles' IsReady, so the
// tests follow what the player would feel and see as well as the board's own counters.
class FinishHoleTest : public BoardFixture {
  protected:
    // Matches on exact position. A turned tile is still found, since the flip changes its rotation
    // and leaves it in its cell. Gives null when no tile stands there.
    FloorCell* TileAt(Vec2i cell) {
        for (FloorCell* tile : engine.world().FindAll<FloorCell>(true))
            if (tile->gameObject().Position() == scene_->CellCenter(cell)) return tile;
        return nullptr;
    }
    FinishHole* Hole() { return engine.world().FindFirst<FinishHole>(); }
    // The finish gives a pulse of 100, while a saw cut gives pulses of 40, so a cut is not
    // mistaken for a finish.
    bool Completed() const {
        const auto& pulses = Vibration::Pulses();
        return std::find(pulses.begin(), pulses.end(), 100) != pulses.end();
    }
};

TEST_F(FinishHoleTest, ABrickDropsPressesTheHoleAndFlipsOneRingOfFloor) {
    BoardScene scene(
        {
            ".....",
            "....H",
            ".....",
        },
        {
            "..B..",
            "B....",
            ".....",
        });
    scene.WithFloorTiles();
    Load(scene);
    Swipe(Direction::Right);
    // Stops while the brick is still on its way down; after Settle it would no longer be counted.
    engine.RunUntil([this] { return board().droppingBricks == 1; }, 20);
    EXPECT_EQ(board().ActiveBricksCount(), 2) << "a dropping brick still counts";
    Settle();
    // The floor wave goes on after the bricks are at rest, so it gets frames of its own.
    engine.RunFrames(30);
    FinishHole& hole = *Hole();
    ASSERT_NE(hole.animator.get(), nullptr);
    // The numbers follow the order of the press plates: north 0, west 1, south 2, east 3. The
    // brick slid east into the hole.
    EXPECT_EQ(hole.animator->GetInteger("direction"), 3) << "east";
    EXPECT_EQ(board().ActiveBricksCount(), 1);
    EXPECT_FALSE(Completed());
    // The tile under the hole and the first ring around it have turned;
    // the next ring waits for the next brick.
    EXPECT_FALSE(TileAt({5, 2})->IsReady());
    for (Vec2i ring : {Vec2i(5, 3), Vec2i(4, 2), Vec2i(5, 1)})
        EXPECT_FALSE(TileAt(ring)->IsReady());
    // Rings are counted in steps along rows and columns. {4, 3} is one step west and one north of
    // the hole at {5, 2}, so it is two steps away and belongs to the second ring.
    for (Vec2i next : {Vec2i(3, 2), Vec2i(4, 3), Vec2i(4, 1)})
        EXPECT_TRUE(TileAt(next)->IsReady());
    EXPECT_EQ(TileAt({5, 3})->gameObject().Rotation(), kmath::FromEulerDegrees(Vec3(180, 0, 0)));
    ExpectGridMatchesBricks();
}

TEST_F(FinishHoleTest, TheLastBrickAtTheBottomCompletesTheLevelAndTheWholeFloorTurns) {
    BoardScene scene(
        {
            "...H",
            "....",
        },
        {
            "B...",
            "....",
        });
    scene.WithFloorTiles();
    Load(scene);
    Brick& b = *BrickAt({1, 2});
    Swipe(Direction::Right);
    // Starts above the floor so that a height never sampled cannot pass for -2. The height is
    // taken in the same check that first sees the completion pulse.
    float yWhenCompleted = 1;
    engine.RunUntil(
        [&] {
            if (Completed()) yWhenCompleted = b.gameObject().Position().y;
            return Completed();
        },
        300);
    ASSERT_TRUE(Completed());
    EXPECT_FLOAT_EQ(yWhenCompleted, -2) << "complete at the bottom of the hole, not before";
    EXPECT_EQ(b.gameObject().Position(), scene.CellCenter({4, 2}) + Vec3(0, -2, 0));
    EXPECT_EQ(board().ActiveBricksCount(), 0);
    EXPECT_EQ(board().droppingBricks, 0);
    // The queue is far larger than this floor of 4 by 2 tiles can use, so the wave does not stop
    // after one ring as it does for a brick that is not the last.
    EXPECT_GE(Hole()->flipQueue, 9000);
    engine.RunFrames(120);
    for (FloorCell* tile : engine.world().FindAll<FloorCell>())
        EXPECT_FALSE(tile->IsReady());
}

TEST_F(FinishHoleTest, AFigureDropsOnlyWhenItStandsWhollyOnHoles) {
    struct Case {
        const char* name;
        std::vector<std::string> floor;
        int dropping;
    };
    // The two joined bricks slide from x = 1 to x = 4. With a single hole at {4, 2} the bottom
    // brick ends on plain floor, and that keeps its partner from dropping too.
    const Case cases[] = {
        {"one of two on a hole", {"...H", "...."}, 0},
        {"both on holes", {"...H", "...H"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(c.floor, {"B...", "B..."});
        Load(scene);
        Swipe(Direction::Right);
        // Dropping is decided when the move is resolved.
        engine.RunUntil([this] { return !board().movingBricks.empty() || board().droppingBricks > 0; }, 20);
        // Has to be read before Settle, which lets the bricks land and takes the counter down
        // again.
        EXPECT_EQ(board().droppingBricks, c.dropping);
        Settle();
        EXPECT_EQ(static_cast<int>(Bricks().size()), 2 - c.dropping);
        ExpectGridMatchesBricks();
    }
}

TEST_F(FinishHoleTest, ABrickStoppedBehindADroppingOneFollowsItIn) {
    BoardScene scene({".....H"}, {"B.B..."});
    Load(scene);
    Brick& follower = *BrickAt({1, 1});
    Swipe(Direction::Right);
    // The first brick drops at {6, 1}, and the follower, stopped behind it, goes on into the freed
    // cell. The wait ends as soon as the count is above 0, so finding 2 means both were resolved
    // before the next check.
    engine.RunUntil([this] { return board().droppingBricks > 0; }, 20);
    EXPECT_EQ(board().droppingBricks, 2) << "the repeat move after the first drop carried the second in";
    EXPECT_EQ(follower.position, Vec2i(6, 1));
    Settle();
    EXPECT_TRUE(Completed());
    EXPECT_EQ(board().MovesCount(), 1);
}

TEST_F(FinishHoleTest, FinishParticlesAreSharedOutBetweenTheHoles) {
    // A total of 150 is divided by the number of holes: 150 for one, 150 / 2 = 75 for two, 150 / 3
    // = 50 for three.
    const std::pair<const char*, int> cases[] = {{"H....", 150}, {"H...H", 75}, {"H.H.H", 50}};
    for (const auto& [floor, burst] : cases) {
        SCOPED_TRACE(floor);
        BoardScene scene({floor}, {".B..."});
        Load(scene);
        for (FinishHole* hole : engine.world().FindAll<FinishHole>())
            EXPECT_EQ(hole->finishParticles->burstCount, burst);
    }
    // The scene of the last case is still loaded, so these calls have three holes to reach.
    FinishHole::UpdateParticlesColor(engine.world(), Rgba{1, 0, 0, 1});
    FinishHole::EmitHoleParticles(engine.world());
    for (FinishHole* hole : engine.world().FindAll<FinishHole>()) {
        EXPECT_EQ(hole->brickParticles->startColor, (Rgba{1, 0, 0, 1}));
        EXPECT_TRUE(hole->finishParticles->IsPlaying());
    }
}

TEST_F(FinishHoleTest, PressPlatesShowOnTheWalledSideFacingOpenFloor) {
    struct Case {
        const char* name;
        std::vector<std::string> floor;
        std::array<bool, 4> shown; // north, west, south, east
    };
    // A plate shows when its own side is walled and the opposite side is open. Walls north and
    // south rule each other out, while walls west and south face open floor east and north, so
    // both plates show.
    const Case cases[] = {
        {"wall north", {".#.", ".H.", "..."}, {true, false, false, false}},
        {"walls north and south", {".#.", ".H.", ".#."}, {false, false, false, false}},
        {"walls west and south", {"...", "#H.", ".#."}, {false, true, true, false}},
        {"wall east", {"...", ".H#", "..."}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(c.floor, {"B..", "...", "..."});
        Load(scene);
        engine.RunFrames(1);
        FinishHole& hole = *Hole();
        ASSERT_EQ(hole.presses.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(hole.presses[i]->ActiveSelf(), c.shown[i]) << "plate " << i;
    }
}

TEST_F(FinishHoleTest, TheSkipStacksEveryBrickOverTheFirstHoleAndFinishes) {
    struct Case {
        const char* name;
        std::vector<std::string> bricks;
        int connections;
    };
    // In the first case {2, 1} and {3, 1} are joined. {3, 1} and {4, 2} meet at a corner only,
    // which makes no connection, so the count is 1.
    const Case cases[] = {
        {"with a figure to cut", {"...B.B", ".BB..."}, 1},
        // Nothing to cut means no repeat move keeps the board busy, so a
        // swipe would be played during the skip if nothing stopped it.
        {"loose bricks only", {"...B.B", "B.B..."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(
            {
                "H.....",
                "......",
            },
            c.bricks);
        Load(scene);
        const Vec3 hole = scene.CellCenter({1, 2});
        board().SkipLevel();
        EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), c.connections)
            << "cut, gone at the end of the frame";
        std::vector<float> heights;
        for (Brick* b : Bricks()) {
            EXPECT_TRUE(b->ConnectedBricks().empty());
            // Each brick takes the hole's cell at once, although its object has yet to travel
            // there; several bricks share one cell during the skip.
            EXPECT_EQ(b->position, Vec2i(1, 2));
            EXPECT_EQ(b->targetPosition.x, hole.x);
            EXPECT_EQ(b->targetPosition.z, hole.z);
            heights.push_back(b->targetPosition.y);
        }
        // Which brick gets which height is left open. Sorting checks only that the four bricks
        // take one level each, 0 to 3.
        std::sort(heights.begin(), heights.end());
        EXPECT_THAT(heights, ElementsAre(0, 1, 2, 3));
        // A swipe during the skip must not carry a brick off the hole.
        Swipe(Direction::Right);
        Settle();
        EXPECT_TRUE(Completed());
        EXPECT_EQ(board().ActiveBricksCount(), 0);
        EXPECT_FALSE(board().isSkippingLevel);
        // The record outlives the case, so the finish pulse of the first case would otherwise
        // satisfy Completed in the second.
        Vibration::ResetRecord();
    }
}

} // namespace

// The joined pair slides from x = 1 and 2 onto the holes at x = 3 and 4, so two bricks drop in one
// move and must still give a single announcement.
TEST_F(FinishHoleTest, TheBoardAnnouncesTheFinishOnceWhenTheLastBrickIsDown) {
    BoardScene scene(
        {
            "..HH",
            "....",
        },
        {
            "BB..",
            "....",
        });
    Load(scene);
    int finishes = 0;
    float lastBrickY = 1;
    board().onLevelFinished.AddListener([&] {
        // The heights are read inside the listener, at the moment of the announcement, and the
        // lowest one is kept.
        ++finishes;
        for (Brick* b : engine.world().FindAll<Brick>())
            lastBrickY = std::min(lastBrickY, b->gameObject().Position().y);
    });
    Swipe(Direction::Right);
    engine.RunUntil([&] { return finishes > 0; }, 300);
    // A second announcement would come after the first, so the count is checked only once 60 more
    // frames have run.
    engine.RunFrames(60);
    EXPECT_EQ(finishes, 1);
    EXPECT_FLOAT_EQ(lastBrickY, -2) << "announced with the bricks at the bottom of their holes";
}
