// Connections and saw cutting: the cut with its gaps and feedback, a piece
// freed to slide on, the slowdown reaching followers (or, for a fast saw,
// bricks ahead), and cutting everything at once.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "board/Saw.h"
#include "platform/input/Vibration.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Direction = Brick::Direction;

namespace {

// A test that needs the moment of the cut loads its scene, calls CountCuts, swipes, then calls
// RunUntilCut, which stops at the first cut so that short-lived state can be read before it is
// gone.
class ConnectionTest : public BoardFixture {
  protected:
    Saw* TheSaw() { return engine.world().FindFirst<Saw>(); }
    // Physics steps until the saw has cut, at most `limit`.
    bool RunUntilCut(int limit = 200) {
        // Without CountCuts first, cuts stays 0, so the loop runs to its limit and the result is
        // false.
        for (int i = 0; i < limit && cuts == 0; ++i)
            RunPhysicsSteps(1);
        return cuts > 0;
    }
    // Must follow Load, as the saw is looked up in the loaded world. A failed assertion here
    // leaves only this helper, not the calling test.
    void CountCuts() {
        ASSERT_NE(TheSaw(), nullptr);
        TheSaw()->onSliced.AddListener(
            [this] {
                ++cuts;
                // Read inside the callback because the count drops at the end of the frame.
                connectionsAtCut = Connection::ActiveConnectionsCount(engine.world());
            },
            this);
    }
    int cuts = 0;
    // No real count is negative, so -1 marks that no cut has happened yet.
    int connectionsAtCut = -1;
};

TEST_F(ConnectionTest, AFigureSlidingAlongASawIsCutAndBothPiecesGoOn) {
    BoardScene scene(
        {
            "......",
            "......",
        },
        {
            "B.....",
            "B.....",
        });
    // The saw stands on the north side of {3, 1}, on the line between the two rows, where the
    // joint of the figure passes.
    scene.Saw({3, 1}, 'N');
    Load(scene);
    CountCuts();
    Brick& top = *BrickAt({1, 2});
    Brick& bottom = *BrickAt({1, 1});
    const float zBefore = bottom.gameObject().Child(0)->localScale.z;
    Swipe(Direction::Right);
    ASSERT_TRUE(RunUntilCut());
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(connectionsAtCut, 1) << "still counted until the end of the frame";
    EXPECT_TRUE(top.ConnectedBricks().empty());
    EXPECT_TRUE(bottom.ConnectedBricks().empty());
    EXPECT_GT(top.slicingTime, 0);
    EXPECT_GT(bottom.slicingTime, 0);
    EXPECT_THAT(Vibration::Pulses(), ElementsAre(40, 40, 40, 40));
    // The pulses start 75 apart and last 40, which leaves 35 of quiet between them: 0 to 40, then
    // 75 to 115, and so on.
    EXPECT_EQ(Vibration::LastTimeline(),
              (std::vector<Vibration::Pulse>{{0, 40}, {75, 40}, {150, 40}, {225, 40}}))
        << "four short buzzes, not one long one";
    EXPECT_NE(engine.world().FindByName("Cut Particles"), nullptr);
    Settle();
    EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 0);
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{6, 1}, {6, 2}}));
    // The facing sides got their gap: one more 5 % off the depth.
    EXPECT_NEAR(bottom.gameObject().Child(0)->localScale.z, zBefore * 0.95f, 1e-5f);
    EXPECT_NEAR(top.gameObject().Child(0)->localScale.z, zBefore * 0.95f, 1e-5f);
    // Bricks that stop after a cut stop silently, without the bounce.
    EXPECT_EQ(top.gameObject().localScale, Vec3(1.0f));
    EXPECT_EQ(bottom.gameObject().localScale, Vec3(1.0f));
    EXPECT_TRUE(board().isMoveRepeating);
    ExpectGridMatchesBricks();
}

TEST_F(ConnectionTest, APieceHeldBackOnlyByItsPartnerSlidesOnOnceCut) {
    struct Case {
        const char* name;
        bool saw;
        std::vector<Vec2i> after;
    };
    // The wall at {4, 1} stops the bottom piece at x = 3 in both cases. Once cut at x = 2, the top
    // piece has a clear row and runs on to x = 6.
    const Case cases[] = {
        {"no saw: the wall holds the whole figure", false, {{3, 1}, {3, 2}}},
        {"cut on the way: the top piece goes on", true, {{3, 1}, {6, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(
            {
                "......",
                "...#..",
            },
            {
                "B.....",
                "B.....",
            });
        if (c.saw) scene.Saw({2, 1}, 'N');
        Load(scene);
        Swipe(Direction::Right);
        Settle();
        EXPECT_EQ(BrickCells(), c.after);
        ExpectGridMatchesBricks();
        EXPECT_EQ(board().MovesCount(), 1) << "a cut's repeat move is not another turn";
    }
}

TEST_F(ConnectionTest, ALooseBrickFollowingACutFigureIsSlowedAndNeverRunsIntoIt) {
    BoardScene scene(
        {
            ".........",
            ".........",
        },
        {
            "..B......",
            "B.B......",
        });
    scene.Saw({5, 1}, 'N');
    Load(scene);
    CountCuts();
    Brick& follower = *BrickAt({1, 1});
    Brick& cut = *BrickAt({3, 1});
    Swipe(Direction::Right);
    ASSERT_TRUE(RunUntilCut());
    bool slowed = false;
    // slicingTime may have run out by the last step, so a positive value at any step is
    // remembered. The gap is checked on each step, because a follower that ran into the slowed
    // piece could look right again at rest.
    for (int step = 0; step < 12; ++step) {
        RunPhysicsSteps(1);
        slowed = slowed || follower.slicingTime > 0;
        const float gap = cut.gameObject().Position().x - follower.gameObject().Position().x;
        EXPECT_GE(gap, 0.9f) << "step " << step;
    }
    EXPECT_TRUE(slowed);
    Settle();
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{8, 1}, {9, 1}, {9, 2}}));
}

TEST_F(ConnectionTest, AFastSawSpeedsUpTheBricksAhead) {
    BoardScene scene(
        {
            "............",
            "............",
        },
        {
            "..B.........",
            "..B.B.......",
        });
    scene.Saw({4, 1}, 'N');
    Load(scene);
    // With a multiplier of 2 the cut pieces are the quick ones, so the brick at risk of being run
    // into is the loose one in front at {5, 1}, not one behind.
    board().SetSliceSpeedMultiplier(2);
    CountCuts();
    Brick& ahead = *BrickAt({5, 1});
    Swipe(Direction::Right);
    ASSERT_TRUE(RunUntilCut());
    bool spedUp = false;
    for (int step = 0; step < 12 && !spedUp; ++step) {
        RunPhysicsSteps(1);
        spedUp = ahead.slicingTime > 0;
    }
    EXPECT_TRUE(spedUp);
    Settle();
    ExpectGridMatchesBricks();
}

TEST_F(ConnectionTest, SliceAllCutsEveryConnectionWithoutSawFeedback) {
    BoardScene scene({"......"}, {".BBBB."});
    Load(scene);
    ASSERT_EQ(Connection::ActiveConnectionsCount(engine.world()), 3);
    // This brick has a neighbour on each side, so two cuts each take 5 % off its width: 0.95 times
    // 0.95 leaves 0.9025 of xBefore.
    Brick& second = *BrickAt({3, 1});
    const float xBefore = second.gameObject().Child(0)->localScale.x;
    Connection::SliceAll(engine.world());
    EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 3);
    for (Brick* b : Bricks())
        EXPECT_TRUE(b->ConnectedBricks().empty());
    engine.RunFrames(1);
    EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 0);
    EXPECT_TRUE(Vibration::Pulses().empty());
    EXPECT_EQ(engine.world().FindByName("Cut Particles"), nullptr);
    EXPECT_NEAR(second.gameObject().Child(0)->localScale.x, xBefore * 0.95f * 0.95f, 1e-5f);
    // Cutting again finds nothing left to cut.
    Connection::SliceAll(engine.world());
    EXPECT_NEAR(second.gameObject().Child(0)->localScale.x, xBefore * 0.95f * 0.95f, 1e-5f);
    // Each piece now moves alone.
    Swipe(Direction::Right);
    Settle();
    // The four bricks start at x = 2 to 5 with one free cell to the east, so each moves on by one
    // and they end side by side, though no longer joined.
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{3, 1}, {4, 1}, {5, 1}, {6, 1}}));
}

TEST_F(ConnectionTest, AConnectionFollowsItsBricksAndIgnoresAnythingButSaws) {
    BoardScene scene(
        {
            "...K.",
            ".....",
        },
        {
            "B....",
            "B....",
        });
    Load(scene);
    Connection* c = board().allConnections.front().get();
    ASSERT_NE(c, nullptr);
    Swipe(Direction::Right);
    Settle();
    EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 1) << "a key is no blade";
    // The joint has to end halfway between {5, 1} and {5, 2}, after the top brick has crossed the
    // key at {4, 2}. The comparison below is exact.
    const Vec3 mid =
        (BrickAt({5, 1})->gameObject().Position() + BrickAt({5, 2})->gameObject().Position()) * 0.5f;
    EXPECT_EQ(c->gameObject().Position(), mid);
}

} // namespace
