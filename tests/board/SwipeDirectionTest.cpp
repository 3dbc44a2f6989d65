// The swipe detector: one swipe per touch, once the finger is beyond a
// tenth of the screen's shorter side.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/SwipeDirection.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class SwipeDirectionTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardScene scene({"."});
        Load(scene);
        detector = engine.world().FindFirst<SwipeDirection>();
        ASSERT_NE(detector, nullptr);
        detector->onSwipe.AddListener([this](Vec2 d) { swipes.push_back(d); }, this);
    }
    SwipeDirection* detector = nullptr;
    std::vector<Vec2> swipes;
};

TEST_F(SwipeDirectionTest, ThresholdIsATenthOfTheShorterScreenSide) {
    EXPECT_FLOAT_EQ(board().swipeTargetDistance, 0.1f * 1080);
}

TEST_F(SwipeDirectionTest, AFingerSwipesOnceWhenItPassesTheThreshold) {
    Input& input = engine.input();
    input.PressFinger(1, {500, 500});
    engine.RunFrames(1);
    input.MoveFinger(1, {500 + 100, 500});
    engine.RunFrames(1);
    EXPECT_TRUE(swipes.empty()) << "100 pixels is short of 108";
    input.MoveFinger(1, {500 + 120, 500 + 160});
    engine.RunFrames(1);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_NEAR(swipes[0].x, 0.6f, 1e-5f);
    EXPECT_NEAR(swipes[0].y, 0.8f, 1e-5f);
    // Moving on, or even back across, gives nothing more from this touch.
    input.MoveFinger(1, {100, 500});
    engine.RunFrames(3);
    EXPECT_EQ(swipes.size(), 1u);
    input.ReleaseFinger(1);
    engine.RunFrames(1);
    input.PressFinger(2, {500, 500});
    engine.RunFrames(1);
    input.MoveFinger(2, {500, 300});
    engine.RunFrames(1);
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[1], Vec2(0, -1));
}

TEST_F(SwipeDirectionTest, ALiftedFingerNoLongerSwipes) {
    Input& input = engine.input();
    input.PressFinger(1, {500, 500});
    engine.RunFrames(1);
    input.MoveFinger(1, {550, 500});
    input.ReleaseFinger(1);
    engine.RunFrames(2);
    EXPECT_TRUE(swipes.empty());
}

TEST_F(SwipeDirectionTest, TheLevelControllerQueuesTheDetectorsSwipes) {
    engine.input().InjectSwipe({0, 1}, 300, {540, 960});
    engine.RunFrames(3);
    EXPECT_THAT(swipes, ElementsAre(Vec2(0, 1)));
    // Played at once on a resting board, so the queue is empty again.
    EXPECT_TRUE(BrickCutGame::Instance(engine.world())->swipeQueue.empty());
    EXPECT_EQ(board().moveDirection, Brick::Direction::Up);
}

} // namespace
