/*
 * Drives a real board without a window, from a small character-map level to a settled result. Load
 * must come first: it puts the scene into the engine and runs the frame that builds the board
 * which the other methods read. Swipes then only queue up, and the frames run by Settle or
 * RunPhysicsSteps carry them out before cells and grid are compared.
 */
#include "BoardFixture.h"

#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "platform/input/Vibration.h"

#include <algorithm>
#include <map>

BoardFixture::BoardFixture() {
    RegisterGameBehaviours();
    BoardScene::AddTemplates(engine.content());
    Vibration::ResetRecord();
    Vibration::SetEnabled(true);
}

void BoardFixture::Load(const BoardScene& scene) {
    // Only the address is kept for the later grid check, so the scene must outlive the test's use
    // of it.
    scene_ = &scene;
    engine.content().AddScene("Test Level", scene.ToJson());
    const ContentErrors errors = engine.world().LoadSceneNow("Test Level");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    // The start steps build the board.
    engine.RunFrames(1);
}

Brick* BoardFixture::BrickAt(Vec2i cell) {
    for (Brick* b : Bricks())
        if (b->position == cell) return b;
    return nullptr;
}

std::vector<Brick*> BoardFixture::Bricks() {
    std::vector<Brick*> out;
    for (const auto& r : board().allBricks)
        if (Brick* b = r.get()) out.push_back(b);
    return out;
}

std::vector<Vec2i> BoardFixture::BrickCells() {
    std::vector<Vec2i> cells;
    for (Brick* b : Bricks())
        cells.push_back(b->position);
    // Sorted by row, then column, so (2, 1) comes before (1, 2) whatever order the board lists its
    // bricks in.
    std::sort(cells.begin(), cells.end(),
              [](Vec2i a, Vec2i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

void BoardFixture::Swipe(Brick::Direction direction) {
    // Indexed by the direction's numeric value, so the order here must follow that enum.
    static const Vec2 screen[4] = {Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
    BrickCutGame* game = BrickCutGame::Instance(engine.world());
    ASSERT_NE(game, nullptr);
    game->OnSwipe(screen[static_cast<int>(direction)]);
}

void BoardFixture::Settle(int maxFrames) {
    // A skip moves bricks that the board does not count as travelling.
    const auto atRest = [this] {
        BrickCutGame* game = BrickCutGame::Instance(engine.world());
        const auto bricks = Bricks();
        return (!game || game->swipeQueue.empty()) && board().MovingBricksCount() == 0 &&
               std::none_of(bricks.begin(), bricks.end(), [](const Brick* b) { return b->isMoving; });
    };
    // The run also ends at the frame limit, hence the second look at the condition below.
    engine.RunUntil(atRest, maxFrames);
    ASSERT_TRUE(atRest()) << "the board did not come to rest";
    // Objects destroyed during the last frame are gone only after it.
    engine.RunFrames(1);
}

void BoardFixture::RunPhysicsSteps(int steps) {
    const auto start = engine.time().fixedTime;
    // The small margin keeps rounding in the summed time from costing an extra step. The frame
    // limit for 3 steps is 3 * 4 + 4 = 16.
    const double until = start + steps * engine.time().fixedDeltaTime - 1e-6;
    engine.RunUntil([&] { return engine.time().fixedTime >= until; }, steps * 4 + 4);
}

void BoardFixture::ExpectGridMatchesBricks() {
    ASSERT_NE(scene_, nullptr);
    std::map<std::pair<int, int>, int> bricksAt;
    for (Brick* b : Bricks())
        bricksAt[{b->position.x, b->position.y}] += 1;
    for (int y = 1; y <= scene_->Height(); ++y)
        for (int x = 1; x <= scene_->Width(); ++x) {
            const int count = bricksAt[{x, y}];
            EXPECT_LE(count, 1) << "two bricks in cell (" << x << ", " << y << ")";
            // A lone brick gives 2, a bare wall 2 and an empty floor cell 0.
            const int expected = 2 * count + (scene_->IsWall(Vec2i(x, y)) ? 2 : 0);
            EXPECT_EQ(board().OccupancyAt(Vec2i(x, y)), expected) << "cell (" << x << ", " << y << ")";
        }
}
