// Button cells: direction buttons push every ordinary brick without a turn,
// group buttons walk a group through its directions; both act once per
// press and again only after a release.
#include "BoardFixture.h"

#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/ButtonCellMoveGameBricks.h"
#include "board/SpikeCell.h"
#include "platform/render/Animator.h"

using Direction = Brick::Direction;

namespace {

// Most presses here come from bricks sliding onto button cells, and Settle then runs the press and
// the move it sets off. Two tests call MoveGroup directly instead.
class CustomCellTest : public BoardFixture {
  protected:
    // Gives null for an id with no group, so callers that dereference the result must use an id
    // placed in the scene.
    BlocksGroup* Group(int id) {
        for (BlocksGroup* g : engine.world().FindAll<BlocksGroup>())
            if (g->groupID == id) return g;
        return nullptr;
    }
};

TEST_F(CustomCellTest, ADirectionButtonPushesEveryBrickWithoutATurn) {
    BoardScene scene(
        {
            "_....",
            "....<",
            ".....",
        },
        {
            ".....",
            "B....",
            "..B..",
        });
    // The swipe takes {1, 2} to the button at {5, 2} and {3, 1} to {5, 1}; the push left then
    // brings both back to x = 1.
    Load(scene);
    auto* button = engine.world().FindFirst<ButtonCellMoveGameBricks>();
    SpikeCell& spike = *engine.world().FindFirst<SpikeCell>();
    Swipe(Direction::Right);
    Settle();
    // The brick on the button set it off: everything slid back west.
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{1, 1}, {1, 2}}));
    EXPECT_EQ(board().MovesCount(), 1);
    // One toggle leaves the spike open; a second one from the button's push would have closed it
    // again.
    EXPECT_TRUE(spike.isOpen) << "toggled by the swipe only";
    EXPECT_EQ(board().moveDirection, Direction::Left);
    EXPECT_FALSE(button->isPressed) << "released when the bricks came to rest";
    EXPECT_FALSE(button->animator->GetBool("state"));

    Swipe(Direction::Right); // back onto the button: pressed again
    Settle();
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{1, 1}, {1, 2}}));
    EXPECT_EQ(board().MovesCount(), 2);
    ExpectGridMatchesBricks();
}

TEST_F(CustomCellTest, AGroupButtonWalksTheGroupThroughItsSequenceOncePerPress) {
    BoardScene scene(
        {
            ".....",
            "#....",
            ".....",
            ".....",
            "....g",
        },
        {
            ".....",
            ".....",
            ".....",
            "1....",
            "B....",
        });
    scene.Sequence(1, {"Up", "Right"});
    Load(scene);
    BlocksGroup& group = *Group(1);
    const auto groupBrick = [&] {
        for (Brick* b : Bricks())
            if (b->GroupID() == 1) return b;
        return static_cast<Brick*>(nullptr);
    };
    // From {1, 2}, Up is stopped by the wall at {1, 4} and gives {1, 3}; Right gives {5, 3}; the
    // third press wraps round to Up and gives {5, 5}.
    const Vec2i expected[] = {{1, 3}, {5, 3}, {5, 5}};
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        Swipe(Direction::Right);
        Settle();
        EXPECT_EQ(groupBrick()->position, expected[press]);
        EXPECT_EQ(group.Moves(), press + 1);
        // Staying on the button does nothing more.
        Swipe(Direction::Right);
        Settle();
        EXPECT_EQ(group.Moves(), press + 1);
        // Takes the ordinary brick off the button, which is the release the next press needs.
        Swipe(Direction::Left);
        Settle();
    }
    EXPECT_EQ(groupBrick()->gameObject().Position(), scene.CellCenter({5, 5}));
    ExpectGridMatchesBricks();
}

TEST_F(CustomCellTest, BlockedGroupBricksAreNudgedEveryPassAndSlideBack) {
    BoardScene scene(
        {
            "#....",
            "..#..",
            ".....",
            ".....",
        },
        {
            ".....",
            ".....",
            "..1..",
            "1....",
        });
    Load(scene);
    Brick& free = *BrickAt({1, 1});
    Brick& blocked = *BrickAt({3, 2});
    const Vec3 home = blocked.gameObject().Position();
    // The cells are worked out within this call, before any frame runs, while the objects still
    // have to travel. So the cells are checked at once and the free brick's object after Settle.
    board().MoveGroup(1);
    // Two passes move the free brick, the third finds nothing to move:
    // three nudges of 0.2 towards the wall.
    EXPECT_EQ(free.position, Vec2i(1, 3));
    EXPECT_EQ(blocked.position, Vec2i(3, 2));
    // The nudge shifts the object alone, north along +z; the brick's cell stays {3, 2}.
    EXPECT_NEAR(blocked.gameObject().Position().z - home.z, 0.6f, 1e-5f);
    EXPECT_EQ(board().MovesCount(), 0);
    Settle();
    EXPECT_EQ(blocked.gameObject().Position(), home);
    EXPECT_EQ(free.gameObject().Position(), scene.CellCenter({1, 3}));
    EXPECT_EQ(Group(1)->Moves(), 1);
    ExpectGridMatchesBricks();
}

TEST_F(CustomCellTest, ADirectionAndAGroupButtonPressedTogetherBothAct) {
    BoardScene scene(
        {
            ".....",
            ".....",
            "....g",
            "....<",
        },
        {
            ".....",
            "..1..",
            "B....",
            "B....",
        });
    Load(scene);
    // The joined pair reaches x = 5 with one brick on each button, so both are pressed by the same
    // arrival. The group brick goes up from {3, 3} to {3, 4}.
    Swipe(Direction::Right);
    Settle();
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{1, 1}, {1, 2}, {3, 4}}))
        << "pushed back west, and the group moved up";

    EXPECT_EQ(Group(1)->Moves(), 1);
    EXPECT_EQ(board().MovesCount(), 1);
    ExpectGridMatchesBricks();
}

TEST_F(CustomCellTest, AMoveOfAnUnknownGroupOnlyRunsTheSpikeTest) {
    BoardScene scene({"..."}, {"1.B"});
    Load(scene);
    board().MoveGroup(7);
    // The board has a group 1 brick, but its id does not match 7, so nothing is queued to move.
    EXPECT_TRUE(board().movingBricks.empty());
    EXPECT_EQ(BrickCells(), (std::vector<Vec2i>{{1, 1}, {3, 1}}));
}

} // namespace
