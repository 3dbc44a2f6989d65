// Doors bar their side both ways until a brick passes over a key; the key
// opens every door once, and the next move goes through.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/DoorKey.h"
#include "platform/render/Animator.h"

using Direction = Brick::Direction;

namespace {

using DoorKeyTest = BoardFixture;

TEST_F(DoorKeyTest, ADoorBarsBothWaysUntilAKeyOpensIt) {
    BoardScene scene(
        {
            ".K....",
            "......",
        },
        {
            "B.....",
            ".B...B",
        });
    scene.Door({3, 1}, 'E');
    Load(scene);
    GameObject* door = engine.world().FindWithTag("Door").front();
    Animator* leaf = door->GetInChildren<Animator>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->GetBool("isOpen"));

    Swipe(Direction::Left);
    Settle();
    EXPECT_NE(BrickAt({4, 1}), nullptr) << "stopped east of the door";
    EXPECT_NE(BrickAt({1, 1}), nullptr);

    Swipe(Direction::Right);
    Settle();
    // The key was crossed during this move; the move itself was already
    // resolved against the closed door.
    EXPECT_NE(BrickAt({3, 1}), nullptr) << "stopped west of the door";
    EXPECT_FALSE(board().doorsState);
    EXPECT_TRUE(leaf->GetBool("isOpen"));
    EXPECT_FALSE(engine.world().FindFirst<DoorKey>()) << "a key works once";

    Swipe(Direction::Right);
    Settle();
    EXPECT_NE(BrickAt({5, 1}), nullptr) << "through the open door";
    ExpectGridMatchesBricks();
}

TEST_F(DoorKeyTest, EveryLevelStartsWithItsDoorsClosed) {
    BoardScene scene({"K."}, {"B."});
    scene.Door({1, 1}, 'E');
    Load(scene);
    // The brick starts on the key: its first contact opens the doors.
    engine.RunFrames(2);
    EXPECT_FALSE(board().doorsState);
    BoardScene again({".."}, {"B."});
    again.Door({1, 1}, 'E');
    Load(again);
    EXPECT_TRUE(board().doorsState);
    EXPECT_TRUE(board().HasCellState({2, 1}, Brick::FieldCellState::EdgeE));
    Swipe(Direction::Right);
    Settle();
    EXPECT_NE(BrickAt({1, 1}), nullptr);
}

} // namespace
