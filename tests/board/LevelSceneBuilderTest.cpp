// Level files built into scenes from the real templates.
#include "board/LevelSceneBuilder.h"
#include "app/GameSetup.h"
#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/BrickCutGame.h"
#include "board/ButtonCellMoveGameBricks.h"
#include "board/ButtonCellMoveGroup.h"
#include "board/Connection.h"
#include "board/FinishHole.h"
#include "board/LevelFile.h"
#include "board/Saw.h"
#include "board/SpikeCell.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "presentation/FloorCell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using nlohmann::json;

namespace {

// 4 x 3: a wall, a hole, both spike kinds, a key, both button kinds, an
// ordinary pair, a lone brick, a group of two, a saw and a big saw, a door.
const char* kLevel = R"({
    "scene": "Builder Test",
    "size": [4, 3],
    "floor":  ["#O^_", "kL1.", "...."],
    "bricks": [".B..", "..11", "BB.."],
    "edges":  [{"kind": "saw", "x": 1, "y": 1, "side": "N"},
               {"kind": "saw", "x": 2, "y": 2, "side": "E", "big": true},
               {"kind": "door", "x": 3, "y": 1, "side": "E"}],
    "groups": [{"id": 1, "sequence": ["Right", "Down"]}]
})";

// Loads one small level through the whole path, JSON text to LevelFile to scene to World, and
// leaves the loaded world for each test to inspect. No frame has run when a test body starts, so
// the tests see the scene as built; a test that needs the Board's own state must run a frame
// first. GoogleTest makes a new fixture for every test, so changes to this world do not carry
// over.
class LevelSceneBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine member is already constructed here, so registration comes after the engine
        // but before the scene that uses the behaviours is loaded.
        RegisterGameBehaviours();
        ContentErrors errors;
        auto level = LevelFile::Parse(kLevel, "builder.json", errors);
        // A fatal failure here ends SetUp and skips the test body, so the dereference of level
        // below never sees an empty result.
        ASSERT_TRUE(level) << ToString(errors);
        engine.content().AddScene("Builder Test", LevelSceneBuilder::BuildScene(*level));
        const ContentErrors loadErrors = engine.world().LoadSceneNow("Builder Test");
        ASSERT_TRUE(loadErrors.empty()) << ToString(loadErrors);
    }

    World& world() { return engine.world(); }
    Board& board() { return engine.world().System<Board>(); }

    // Centre of cell (x, y) of this 4 x 3 board: hx = 3, hy = 2.
    static Vec3 At(int x, int y) { return Vec3(static_cast<float>(x - 3), 0, static_cast<float>(y - 2)); }

    // Collects the position of the object under each T in the world. The order is whatever FindAll
    // gives, so callers with several results compare them unordered.
    template <class T> std::vector<Vec3> PositionsOf() {
        std::vector<Vec3> out;
        for (T* t : world().FindAll<T>())
            out.push_back(t->gameObject().Position());
        return out;
    }

    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
};

// Needs no engine, since CellCentre works from the cell and board size alone. The expected values
// fit cell - (size / 2 + 1) in whole-number division: for width 9 that is 1 - 5 = -4, and for
// height 10 it is 1 - 6 = -5.
TEST(LevelSceneBuilderMapping, CellCentresFollowTheBoardGrid) {
    // 9 x 9: cell (1, 1) at (-4, 0, -4); 8 x 10 is offset half a board west.
    EXPECT_EQ(LevelSceneBuilder::CellCentre({1, 1}, {9, 9}), Vec3(-4, 0, -4));
    EXPECT_EQ(LevelSceneBuilder::CellCentre({9, 9}, {9, 9}), Vec3(4, 0, 4));
    // With an even width the centres cannot lie evenly about zero: eight columns run from -4 to 3.
    EXPECT_EQ(LevelSceneBuilder::CellCentre({1, 1}, {8, 10}), Vec3(-4, 0, -5));
}

TEST_F(LevelSceneBuilderTest, ControllerCarriesTheBoardSize) {
    auto games = world().FindAll<BrickCutGame>();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]->playZoneSize, Vec2i(4, 3));
    // The level text does not mention animateAppearance, so this checks the value used when the
    // key is absent.
    EXPECT_FALSE(games[0]->animateAppearance);
    EXPECT_TRUE(games[0]->camFovScript);
}

TEST_F(LevelSceneBuilderTest, BricksSitOnTheirCellsOnTheBrickLayer) {
    auto bricks = world().FindAll<Brick>();
    ASSERT_EQ(bricks.size(), 5u);
    std::vector<Vec3> ordinary, grouped;
    for (Brick* b : bricks) {
        EXPECT_EQ(b->gameObject().tag, "Brick");
        EXPECT_EQ(Physics::LayerName(b->gameObject().layer), "Bricks");
        ASSERT_NE(b->gameObject().Get<BoxCollider>(), nullptr);
        // The first child is the mesh; a trail effect is among the children.
        ASSERT_NE(b->gameObject().Child(0), nullptr);
        // Code that asks a brick for its mesh depends on this child order, so a template edit that
        // puts another child first fails here.
        EXPECT_EQ(b->MeshObject(), b->gameObject().Child(0));
        (b->gameObject().GetInParent<BlocksGroup>() ? grouped : ordinary)
            .push_back(b->gameObject().Position());
    }
    // The rows of the level text run from north to south: the first string is y = 3 and the last
    // is y = 1. The B in ".B.." is therefore cell (2, 3), and "BB.." gives (1, 1) and (2, 1).
    EXPECT_THAT(ordinary, ::testing::UnorderedElementsAre(At(2, 3), At(1, 1), At(2, 1)));
    EXPECT_THAT(grouped, ::testing::UnorderedElementsAre(At(3, 2), At(4, 2)));
}

TEST_F(LevelSceneBuilderTest, GroupBricksSitUnderTheirGroupWithItsSequence) {
    auto groups = world().FindAll<BlocksGroup>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->groupID, 1);
    // The order matters here, because the sequence is a list of successive steps and not a set.
    EXPECT_THAT(groups[0]->sequence, ::testing::ElementsAre(Brick::Direction::Right, Brick::Direction::Down));
    EXPECT_EQ(groups[0]->count, 2);
    for (Brick* b : groups[0]->gameObject().GetAllInChildren<Brick>())
        EXPECT_EQ(b->blockGroupID, 1);
}

TEST_F(LevelSceneBuilderTest, WallsCoverTheBorderAndTheBlockedCells) {
    std::vector<Vec3> walls;
    // Counts colliders rather than objects, so a second box on a wall object would raise the
    // total.
    for (BoxCollider* c : world().FindAll<BoxCollider>())
        if (Physics::LayerName(c->gameObject().layer) == "Walls") walls.push_back(c->gameObject().Position());
    // A 6 x 5 ring of border cells (18) and the one inner wall.
    EXPECT_EQ(walls.size(), 19u);
    // The inner wall comes from the # that opens the top row; the next two checks are opposite
    // corners of the border ring, which lies one cell outside the 4 x 3 field.
    EXPECT_THAT(walls, ::testing::Contains(At(1, 3)));
    EXPECT_THAT(walls, ::testing::Contains(At(0, 0)));
    EXPECT_THAT(walls, ::testing::Contains(At(5, 4)));
    EXPECT_TRUE(world().physics().CheckSphere(At(1, 3), 0.1f, Physics::Mask({"Walls"})));
    // Cell (2, 3) holds a brick with its own collider, so the mask is what keeps this probe empty.
    EXPECT_FALSE(world().physics().CheckSphere(At(2, 3), 0.1f, Physics::Mask({"Walls"})));
}

TEST_F(LevelSceneBuilderTest, EveryCellButTheWallHasAFloorTile) {
    const auto tiles = PositionsOf<FloorCell>();
    // 4 x 3 is 12 cells, less the one wall. Holes, spikes, the key and buttons keep a tile beneath
    // them.
    EXPECT_EQ(tiles.size(), 11u);
    EXPECT_THAT(tiles, ::testing::Not(::testing::Contains(At(1, 3))));
    for (FloorCell* cell : world().FindAll<FloorCell>())
        EXPECT_EQ(Physics::LayerName(cell->gameObject().layer), "Floor Cells");
}

TEST_F(LevelSceneBuilderTest, SpecialCellsStandOnTheirCells) {
    EXPECT_THAT(PositionsOf<FinishHole>(), ::testing::ElementsAre(At(2, 3)));
    std::vector<std::pair<Vec3, bool>> spikes;
    for (SpikeCell* s : world().FindAll<SpikeCell>())
        spikes.emplace_back(s->gameObject().Position(), s->isOpen);
    // The ^ in the level text gives open spikes and the _ gives closed ones.
    EXPECT_THAT(spikes,
                ::testing::UnorderedElementsAre(std::pair(At(3, 3), true), std::pair(At(4, 3), false)));
    auto pushers = world().FindAll<ButtonCellMoveGameBricks>();
    ASSERT_EQ(pushers.size(), 1u);
    EXPECT_EQ(pushers[0]->gameObject().Position(), At(2, 2));
    EXPECT_EQ(pushers[0]->direction, Brick::Direction::Left);
    auto groupButtons = world().FindAll<ButtonCellMoveGroup>();
    ASSERT_EQ(groupButtons.size(), 1u);
    // The button for group 1 shares cell (3, 2) with a brick of that group: floor and bricks are
    // separate maps laid over each other.
    EXPECT_EQ(groupButtons[0]->gameObject().Position(), At(3, 2));
    EXPECT_EQ(groupButtons[0]->groupID, 1);
}

TEST_F(LevelSceneBuilderTest, SawsAndDoorsStandOnCellSidesTurnedByTheirSide) {
    std::vector<std::pair<Vec3, int>> saws;
    // The yaw is rounded to whole degrees so that float error from the quaternion cannot upset the
    // exact comparison.
    for (GameObject* o : world().FindWithTag("Saw"))
        saws.emplace_back(o->Position(), static_cast<int>(std::lround(kmath::YawDegrees(o->Rotation()))));
    // A side is half a cell from the centre: north adds 0.5 to z and east adds 0.5 to x. A saw on
    // an east side keeps yaw 0, and one on a north side is turned by 90.
    EXPECT_THAT(saws, ::testing::UnorderedElementsAre(std::pair(At(1, 1) + Vec3(0, 0, 0.5f), 90),
                                                      std::pair(At(2, 2) + Vec3(0.5f, 0, 0), 0)));
    std::vector<bool> big;
    for (Saw* s : world().FindAll<Saw>())
        big.push_back(s->isBig);
    EXPECT_THAT(big, ::testing::UnorderedElementsAre(false, true));
    for (GameObject* o : world().FindWithTag("Saw")) {
        auto* trigger = o->Get<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
    }
    auto doors = world().FindWithTag("Door");
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->Position(), At(3, 1) + Vec3(0.5f, 0, 0));
}

TEST_F(LevelSceneBuilderTest, BuiltBoardHasItsJoinsAndEdges) {
    // The board fills in its cells and joins once frames run, so the checks below need this step.
    engine.RunFrames(1);
    ASSERT_TRUE(board().IsInitialized());
    // The field includes the border ring, one cell on every side: 4 + 2 by 3 + 2.
    EXPECT_EQ(board().fieldSize, Vec2i(6, 5));
    EXPECT_EQ(board().bricksCount, 5);
    // The pair at (1, 1)-(2, 1) and the group pair; never across groups.
    EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 2);
    // The saw north of (1, 1) bars north-south crossing there.
    EXPECT_TRUE(board().HasCellState({1, 2}, Brick::FieldCellState::EdgeN));
    // The flag names the side of the barrier the cell lies on, not the side of the cell that is
    // barred. The saw between (1, 1) and (1, 2) thus gives EdgeS to the southern cell and EdgeN to
    // the northern one.
    EXPECT_TRUE(board().HasCellState({1, 1}, Brick::FieldCellState::EdgeS));
    // The big saw east of (2, 2), the closed door east of (3, 1).
    EXPECT_TRUE(board().HasCellState({3, 2}, Brick::FieldCellState::EdgeE));
    EXPECT_TRUE(board().HasCellState({2, 2}, Brick::FieldCellState::EdgeW));
    EXPECT_TRUE(board().HasCellState({4, 1}, Brick::FieldCellState::EdgeE));
    // Raised spikes at start.
    EXPECT_TRUE(board().HasCellState({3, 3}, Brick::FieldCellState::Spike));
    EXPECT_FALSE(board().HasCellState({4, 3}, Brick::FieldCellState::Spike));
    // Cell (1, 3) is the inner wall.
    EXPECT_EQ(board().OccupancyAt({1, 3}), 2);
}

// A connection straddling a saw's line touches the saw exactly when its
// centre is within half a cell of the saw along that line.
TEST(LevelTemplatesTest, ConnectionMeetsSawWithinHalfACellAlongItsLine) {
    RegisterGameBehaviours();
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
    World& world = engine.world();
    GameObject* saw = world.Instantiate("Saw", Vec3(0.5f, 0, 0), Quat(1, 0, 0, 0));
    GameObject* link = world.Instantiate("Connection", Vec3(0.5f, 0, 0), kmath::LookRotation(Vec3(1, 0, 0)));
    ASSERT_TRUE(saw && link);
    // Moves the connection and compares the world bounds of both colliders on three axes, with
    // shared faces counting as contact. The connection keeps its last rotation between calls, so
    // the order of the checks below matters.
    const auto touches = [&](Vec3 at) {
        link->SetPosition(at);
        Vec3 a0, a1, b0, b1;
        saw->Get<Collider>()->WorldBounds(a0, a1);
        link->Get<Collider>()->WorldBounds(b0, b1);
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    };
    EXPECT_TRUE(touches(Vec3(0.5f, 0, 0)));
    EXPECT_TRUE(touches(Vec3(0.5f, 0, 0.49f)));
    // Contact at 0.49 and none at 0.51 puts the limit of reach along z at about half a cell.
    EXPECT_FALSE(touches(Vec3(0.5f, 0, 0.51f)));
    EXPECT_FALSE(touches(Vec3(0.5f, 0, -0.51f)));
    // A connection across the neighbouring column never reaches it.
    link->SetRotation(kmath::LookRotation(Vec3(0, 0, 1)));
    EXPECT_FALSE(touches(Vec3(0, 0, 0)));
    EXPECT_FALSE(touches(Vec3(1, 0, 0)));
}

} // namespace

namespace {

// The walls rise out of the floor when a level opens with the drop-in; a
// hole beside the border still sees the wall behind it and shows that press.
TEST(LevelTemplatesTest, HoleBesideTheBorderShowsItsPressPlateWhileWallsRise) {
    RegisterGameBehaviours();
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
    ContentErrors errors;
    auto level = LevelFile::Parse(R"({"scene": "Press Test", "size": [3, 3], "floor": [".O.", "...", "..."],
                                     "bricks": ["...", "...", "B.."], "animateAppearance": true})",
                                  "press.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    engine.content().AddScene("Press Test", LevelSceneBuilder::BuildScene(*level));
    ASSERT_TRUE(engine.world().LoadSceneNow("Press Test").empty());
    // The plates are read after two frames, while the drop-in is still under way, rather than once
    // the walls have settled.
    engine.RunFrames(2);
    auto holes = engine.world().FindAll<FinishHole>();
    ASSERT_EQ(holes.size(), 1u);
    ASSERT_EQ(holes[0]->presses.size(), 4u);
    // North, west, south, east: only the border wall north stands alone.
    std::vector<bool> shown;
    // A missing plate counts as not shown, so the list keeps one entry for each of the four sides.
    for (const auto& plate : holes[0]->presses)
        shown.push_back(plate && plate->ActiveSelf());
    // The hole is at (2, 3) on the top row of a 3 x 3 board, so its northern neighbour is border
    // cell (2, 4), while west, south and east are open floor. The brick at (1, 1) is not next to
    // it.
    EXPECT_THAT(shown, ::testing::ElementsAre(true, false, false, false));
}

} // namespace
