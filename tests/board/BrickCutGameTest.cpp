// The play controller: swipe to direction, the input queue, level dressing
// arithmetic, and the cut effects it offers.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "platform/input/Vibration.h"
#include "presentation/SoundManager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>

using ::testing::ElementsAre;
using Direction = Brick::Direction;

namespace {

using BrickCutGameTest = BoardFixture;

// Feeds swipe vectors to the play controller and reads back its queue and the time of the last
// swipe sound, then checks its static arithmetic and cut effects against fixed numbers. Angles run
// clockwise from up, so 0 gives (0, 1), 90 gives (1, 0) and 210 points down and to the left. The
// effects test plays a real move first, because the particles take their facing from it.
Vec2 Towards(float degreesFromUpClockwise) {
    const float r = glm::radians(degreesFromUpClockwise);
    return Vec2(std::sin(r), std::cos(r));
}

TEST_F(BrickCutGameTest, SwipesWithinFortyFiveDegreesOfAnAxisQueueThatDirection) {
    BoardScene scene({"."});
    Load(scene);
    BrickCutGame& game = *BrickCutGame::Instance(engine.world());
    struct Case {
        const char* name;
        Vec2 swipe;
        std::optional<Direction> queued;
    };
    // On an exact diagonal both axes are equally near, so no direction is queued, though the swipe
    // is still heard. The vector (-3, 3) shows that length does not matter.
    const Case cases[] = {
        {"up", {0, 1}, Direction::Up},
        {"30 degrees right of up", Towards(30), Direction::Up},
        {"44.9 degrees", Towards(44.9f), Direction::Up},
        {"45.1 degrees", Towards(45.1f), Direction::Right},
        {"right", {1, 0}, Direction::Right},
        {"down", {0, -1}, Direction::Down},
        {"30 degrees left of down", Towards(210), Direction::Down},
        {"left", {-1, 0}, Direction::Left},
        {"exactly north-east", glm::normalize(Vec2(1, 1)), std::nullopt},
        {"exactly south-west", glm::normalize(Vec2(-1, -1)), std::nullopt},
        {"exactly north-west, unnormalised", Vec2(-3, 3), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.swipeQueue.clear();
        // Game time is not negative, so -1 cannot be mistaken for a swipe. No frame runs before
        // the check, so the time must match exactly.
        SoundManager::Of(engine.world()).lastSwipe = -1;
        game.OnSwipe(c.swipe);
        if (c.queued)
            EXPECT_THAT(game.swipeQueue, ElementsAre(*c.queued));
        else
            EXPECT_TRUE(game.swipeQueue.empty());
        EXPECT_EQ(SoundManager::Of(engine.world()).lastSwipe, Time::GameTime())
            << "every swipe is heard as one";
    }
    // A zero vector differs from a diagonal: it queues nothing and leaves the sound time alone as
    // well.
    SoundManager::Of(engine.world()).lastSwipe = -1;
    game.OnSwipe(Vec2(0, 0));
    EXPECT_TRUE(game.swipeQueue.empty());
    EXPECT_EQ(SoundManager::Of(engine.world()).lastSwipe, -1) << "no swipe at all";
}

TEST_F(BrickCutGameTest, LevelDressingFollowsBoardSizeAndLevelNumber) {
    // The numbers fit (rows - 9) / 2 cut towards zero: 8 rows give 0, where rounding down would
    // give -1, and 13 rows give 2.
    const std::pair<int, float> offsets[] = {{9, 0}, {10, 0}, {11, 1}, {8, 0}, {7, -1}, {13, 2}};
    for (const auto& [rows, offset] : offsets)
        EXPECT_EQ(BrickCutGame::SurroundOffset(rows), offset) << rows << " rows";
    // Each bound is half the size plus one and a half, so 5 by 7 gives 4 and 5.
    EXPECT_EQ(BrickCutGame::CornerBounds({5, 7}), Vec2(4, 5));
    EXPECT_EQ(BrickCutGame::CornerBounds({9, 9}), Vec2(6, 6));
    struct Palette {
        int level;
        std::size_t count, index;
    };
    // The level is taken modulo five first and then modulo the count. Level 9 of 7 gives 4, not 9
    // % 7 = 2, and level 4 of 3 gives 4 % 3 = 1.
    const Palette palettes[] = {{0, 5, 0}, {5, 5, 0}, {10, 7, 0}, {1, 5, 1}, {4, 5, 4},
                                {9, 7, 4}, {3, 2, 1}, {4, 3, 1},  {7, 1, 0}};
    for (const Palette& p : palettes)
        EXPECT_EQ(BrickCutGame::PaletteIndex(p.level, p.count), p.index)
            << "level " << p.level << " of " << p.count;
}

TEST_F(BrickCutGameTest, TheCutEffectsFaceTheMoveAndBuzzFourTimes) {
    BoardScene scene({"...."}, {"B..."});
    Load(scene);
    // The move to the right has to come before the effect, whose forward vector is then expected
    // along positive x.
    Swipe(Direction::Right);
    Settle();
    BrickCutGame::SpawnParticles(engine.world(), Vec3(1, 0, 2));
    GameObject* particles = engine.world().FindByName("Cut Particles");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->Position(), Vec3(1, 0, 2));
    const Vec3 forward = particles->Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);

    BrickCutGame::SawVibration();
    EXPECT_THAT(Vibration::Pulses(), ElementsAre(40, 40, 40, 40));
    EXPECT_EQ(Vibration::CancelCount(), 1);
    Vibration::SetEnabled(false);
    // The earlier pulses stay recorded, so an unchanged count of four means that this call added
    // none.
    BrickCutGame::SawVibration();
    EXPECT_EQ(Vibration::Pulses().size(), 4u) << "not while vibration is off";
}

} // namespace
