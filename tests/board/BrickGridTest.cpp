// The grid built from a level scene: world mapping, speed, walls, saw and
// door edges, and the joining of neighbours at registration.
#include "BoardFixture.h"

#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Connection.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using FieldCellState = Brick::FieldCellState;

namespace {

using BrickGridTest = BoardFixture;

// Draws small levels as rows of text, loads them through the fixture and reads what the board made
// of them: cell mapping, blocked cells, edge flags, joints, mesh cuts and brick counts. The first
// string is the top row and the last is grid row 1, and inner cells count from 1 because a border
// one cell wide surrounds them. Loading does the registration, so the checks mostly follow Load
// directly; the rounding test sets fieldSize by hand instead.
std::vector<std::string> EmptyRows(int width, int height) {
    return std::vector<std::string>(height, std::string(width, '.'));
}

// Cuts are read from the first child, which is the mesh, and not from the scale of the brick
// object itself.
Vec3 MeshScale(Brick& b) {
    return b.gameObject().Child(0)->localScale;
}

TEST_F(BrickGridTest, BoardSizeSetsGridMappingAndSpeed) {
    struct Case {
        int width, height;
        Vec2i fieldSize;
        Vec3 cornerCell; // world centre of inner cell (1, 1)
        Vec3 farCell;    // world centre of inner cell (width, height)
        float speed;
    };
    // Half the field size, cut to a whole number, is the cell at the world's origin. Eight columns
    // make a field of 10, so column 1 lies at 1 - 5 = -4 and column 8 at 3. Speed follows the
    // longer side, 32 at nine cells and 1.5 more or less for each cell beyond or below that.
    const Case cases[] = {
        {9, 9, {11, 11}, {-4, 0, -4}, {4, 0, 4}, 32},
        {8, 10, {10, 12}, {-4, 0, -5}, {3, 0, 4}, 33.5f},
        {11, 9, {13, 11}, {-5, 0, -4}, {5, 0, 4}, 35},
        {7, 7, {9, 9}, {-3, 0, -3}, {3, 0, 3}, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto bricks = EmptyRows(c.width, c.height);
        bricks.back().front() = 'B'; // cell (1, 1)
        bricks.front().back() = 'B'; // cell (width, height)
        BoardScene scene(EmptyRows(c.width, c.height), bricks);
        Load(scene);
        EXPECT_EQ(board().fieldSize, c.fieldSize);
        EXPECT_FLOAT_EQ(board().speed, c.speed);
        EXPECT_EQ(board().CellToWorld({1, 1}), c.cornerCell);
        EXPECT_EQ(board().CellToWorld({c.width, c.height}), c.farCell);
        // The scene placed its bricks by its own arithmetic; the board must
        // find them in the cells the map drew them in.
        EXPECT_THAT(BrickCells(), ElementsAre(Vec2i(1, 1), Vec2i(c.width, c.height)));
        EXPECT_EQ(BrickAt({1, 1})->gameObject().Position(), c.cornerCell);
    }
}

TEST_F(BrickGridTest, WorldToGridRoundsHalvesToEven) {
    board().fieldSize = Vec2i(11, 11); // hx = hy = 5
    // Rounding comes after the half size is added: 0.5 becomes 5.5 and goes to 6, while 1.5
    // becomes 6.5 and goes to 6 as well. Rounding first would put 0.5 in column 5.
    const std::pair<float, int> cases[] = {
        {0.5f, 6}, {-0.5f, 4}, {1.5f, 6}, {2.5f, 8}, {-1.5f, 4}, {0.49f, 5}, {0.51f, 6}, {-4.0f, 1},
    };
    for (const auto& [x, column] : cases) {
        EXPECT_EQ(board().GetPosRounded(Vec3(x, 0, 0)).x, column) << "x = " << x;
        // World z gives the grid's y, and the height of 7 must play no part.
        EXPECT_EQ(board().GetPosRounded(Vec3(0, 7, x)).y, column) << "z = " << x;
    }
}

TEST_F(BrickGridTest, BorderAndWallsAreBlockedAndTheRestIsFree) {
    // Three by two inner cells make a field of 5 by 4. The upper string is row 2, so its wall is
    // cell (2, 2), and the wall of the lower string is cell (3, 1).
    BoardScene scene({
        ".#.",
        "..#",
    });
    Load(scene);
    EXPECT_EQ(board().fieldSize, Vec2i(5, 4));
    // Rows 0 and 3 are the border. Border and walls alike are expected to read 2, and a free cell
    // 0.
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(board().OccupancyAt({x, 0}), 2);
        EXPECT_EQ(board().OccupancyAt({x, 3}), 2);
    }
    EXPECT_EQ(board().OccupancyAt({0, 1}), 2);
    EXPECT_EQ(board().OccupancyAt({4, 2}), 2);
    EXPECT_EQ(board().OccupancyAt({2, 2}), 2);
    EXPECT_EQ(board().OccupancyAt({3, 1}), 2);
    EXPECT_EQ(board().OccupancyAt({1, 1}), 0);
    EXPECT_EQ(board().OccupancyAt({3, 2}), 0);
}

TEST_F(BrickGridTest, SawsAndClosedDoorsBarTheirSideFromBothCells) {
    BoardScene scene(EmptyRows(9, 9));
    // A flag names the direction of travel that is barred on entering its cell. The saw on the
    // east side of (5, 5) therefore puts EdgeE on (6, 5), which is entered going east, and EdgeW
    // on (5, 5), which is entered going west.
    scene.Saw({5, 5}, 'E').Saw({2, 2}, 'N').Door({7, 3}, 'W').Door({8, 8}, 'S');
    Load(scene);
    // This saw stands at world (0.5, 0, 0), on the middle of the board.
    EXPECT_TRUE(board().HasCellState({6, 5}, FieldCellState::EdgeE));
    EXPECT_TRUE(board().HasCellState({5, 5}, FieldCellState::EdgeW));
    // The cell that names the saw must not carry the flag of the saw's own letter; that one
    // belongs to the cell beyond.
    EXPECT_FALSE(board().HasCellState({5, 5}, FieldCellState::EdgeE));
    EXPECT_TRUE(board().HasCellState({2, 3}, FieldCellState::EdgeN));
    EXPECT_TRUE(board().HasCellState({2, 2}, FieldCellState::EdgeS));
    EXPECT_TRUE(board().HasCellState({7, 3}, FieldCellState::EdgeE));
    EXPECT_TRUE(board().HasCellState({6, 3}, FieldCellState::EdgeW));
    EXPECT_TRUE(board().HasCellState({8, 8}, FieldCellState::EdgeN));
    EXPECT_TRUE(board().HasCellState({8, 7}, FieldCellState::EdgeS));
    EXPECT_TRUE(board().doorsState);
}

TEST_F(BrickGridTest, NeighboursOfOneGroupAreJoinedOnceAndOpenFacesAreCut) {
    // Each open face scales the mesh by 0.95 along its axis, so an axis with both faces open ends
    // at 0.95 * 0.95 = 0.9025.
    const float open = 0.95f, twice = 0.95f * 0.95f;
    struct Case {
        const char* name;
        std::vector<std::string> bricks;
        int connections;
        Vec2i probe;
        Vec3 meshScale; // of the probe brick's mesh
    };
    // In the pair, the left brick is joined on its east side, so x is cut once and z twice. Bricks
    // of different groups count as open to each other even when they touch. The square has two
    // joints across and two upward, and its top left brick is open only to the west and north.
    const Case cases[] = {
        {"lone brick", {"...", ".B.", "..."}, 0, {2, 2}, {twice, 1, twice}},
        {"pair", {"...", "BB.", "..."}, 1, {1, 2}, {open, 1, twice}},
        {"groups 0 and 1", {"...", "B1.", "..."}, 0, {1, 2}, {twice, 1, twice}},
        {"column of three", {".B.", ".B.", ".B."}, 2, {2, 2}, {twice, 1, 1}},
        {"square", {"BB.", "BB.", "..."}, 4, {1, 3}, {open, 1, open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(EmptyRows(3, 3), c.bricks);
        Load(scene);
        EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), c.connections);
        Brick* probe = BrickAt(c.probe);
        ASSERT_NE(probe, nullptr);
        const Vec3 s = MeshScale(*probe);
        EXPECT_NEAR(s.x, c.meshScale.x, 1e-5f);
        EXPECT_NEAR(s.z, c.meshScale.z, 1e-5f);
        // A joint must be listed at both of its ends and only once at each, whichever of the two
        // bricks was registered first.
        for (Brick* b : Bricks())
            for (const auto& other : b->ConnectedBricks()) {
                ASSERT_TRUE(other);
                EXPECT_EQ(std::count_if(other->ConnectedBricks().begin(), other->ConnectedBricks().end(),
                                        [&](const Ref<Brick>& r) { return r.get() == b; }),
                          1)
                    << "joined one way only, or twice";
            }
    }
}

TEST_F(BrickGridTest, ACutShortensTheMeshAtOneFaceAndKeepsItTheFirstChild) {
    BoardScene scene({"..."}, {".B."});
    Load(scene);
    Brick& b = *BrickAt({2, 1});
    GameObject* mesh = b.gameObject().Child(0);
    ASSERT_EQ(mesh, b.MeshObject());
    // Each cut scales about the brick's opposite face: east then west at
    // registration leave the centre a little off the middle.
    const float afterEastAndWest = 0.5f + 0.95f * ((-0.5f + 0.95f * 0.5f) - 0.5f);
    // The east cut keeps the west face at -0.5 and moves the centre to -0.025; the west cut then
    // keeps 0.5 and brings it to 0.00125. In the other order the sign would be reversed.
    EXPECT_NEAR(mesh->localPosition.x, afterEastAndWest, 1e-5f);
    // This is the third cut along x. It again keeps the west face, so the centre goes from 0.00125
    // to about -0.0238.
    b.CutAt(Vec3(1, 0, 0));
    EXPECT_EQ(b.gameObject().Child(0), mesh);
    EXPECT_NEAR(mesh->localScale.x, 0.95f * 0.95f * 0.95f, 1e-5f);
    EXPECT_NEAR(mesh->localPosition.x, -0.5f + 0.95f * (afterEastAndWest + 0.5f), 1e-5f);
    EXPECT_NEAR(mesh->localScale.z, 0.95f * 0.95f, 1e-5f) << "the other axis is untouched";
    // The effect of the cut is a new child and has to come after the mesh, since MeshScale finds
    // the mesh as child 0.
    EXPECT_NE(b.gameObject().Child(1)->Get<ParticleSystem>(), nullptr);
    EXPECT_NE(board().tempParent.get(), nullptr);
}

TEST_F(BrickGridTest, ABrickOutsideTheGridIsSentAwayUncounted) {
    BoardScene scene({"..."}, {"B.."});
    // Three columns make a field of 5 with half size 2, so x = 9 would be column 11, far outside
    // columns 0 to 4.
    scene.With({{"template", "Brick"}, {"position", {9, 0, 0}}});
    Load(scene);
    EXPECT_EQ(board().bricksCount, 1);
    EXPECT_EQ(board().TotalBricksCount(), 1);
    // The stray brick must be gone from the world itself, not merely left out of the board's
    // counts.
    EXPECT_EQ(engine.world().FindAll<Brick>().size(), 1u);
    ExpectGridMatchesBricks();
}

TEST_F(BrickGridTest, GroupBricksAreCountedApart) {
    // The digits are bricks of groups 1 and 2. All three bricks are in bricksCount, two of them
    // are not playable, and the total is the remaining 3 - 2 = 1.
    BoardScene scene({"...."}, {"B1.2"});
    Load(scene);
    EXPECT_EQ(board().bricksCount, 3);
    EXPECT_EQ(board().nonPlayableBricks, 2);
    EXPECT_EQ(board().TotalBricksCount(), 1);
    EXPECT_EQ(board().ActiveBricksCount(), 1);
    // Each group number gets a group of its own, even with a single brick, and the list is
    // expected in the order of the numbers.
    ASSERT_EQ(board().blocksGroups.size(), 2u);
    EXPECT_EQ(board().blocksGroups[0]->groupID, 1);
    EXPECT_EQ(board().blocksGroups[1]->groupID, 2);
    EXPECT_EQ(BrickAt({2, 1})->GroupID(), 1);
}

} // namespace
