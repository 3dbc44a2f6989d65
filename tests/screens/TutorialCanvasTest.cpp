/*
 * Tests the tutorial hand at three levels: the gesture arithmetic on plain numbers, a small scene
 * built by hand and stepped in frames of 1/60 s, and a level parsed from JSON whose gestures must
 * reach the hand. The scene tests share a fixture that owns the engine and keeps pointers to the
 * hand and its arrow. They build the overlay first, run frames, then compare the hand's position
 * and alpha with the gesture expected at that moment.
 */
#include "screens/TutorialCanvas.h"
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// On a landscape overlay the board takes the height, not the width, so a
// sideways gesture spans a quarter of a portrait screen that tall.
TEST(TutorialGesture, RunsThroughTheCentreAQuarterOfTheOverlayEachWay) {
    struct Case {
        Vec2 direction, size, start, target;
    };
    // On 800 x 1600 the sideways reach is 800 / 4 = 200 and the upright one 1600 / 4 = 400. At
    // 3200 x 1600 the sideways reach is 225, a quarter of 900, which is 9/16 of the height; the
    // upright one stays 400.
    const Case cases[] = {
        {{1, 0}, {800, 1600}, {-200, 0}, {200, 0}},  {{0, -1}, {800, 1600}, {0, 400}, {0, -400}},
        {{-1, 0}, {800, 1600}, {200, 0}, {-200, 0}}, {{0, 1}, {800, 1600}, {0, -400}, {0, 400}},
        {{1, 0}, {3200, 1600}, {-225, 0}, {225, 0}}, {{0, 1}, {3200, 1600}, {0, -400}, {0, 400}},
    };
    for (const Case& c : cases) {
        const TutorialCanvas::Gesture g = TutorialCanvas::GestureFor(c.direction, c.size);
        EXPECT_EQ(g.start, c.start) << c.direction.x << "," << c.direction.y << " on " << c.size.x;
        EXPECT_EQ(g.target, c.target) << c.direction.x << "," << c.direction.y << " on " << c.size.x;
    }
}

TEST(TutorialGesture, EasesInAndOutAndStretchesTheArrowAtMidSwipe) {
    EXPECT_FLOAT_EQ(TutorialCanvas::Ease(0), 0);
    // The values fit a cubic ease: 4 * 0.25^3 = 0.0625 in the first half, mirrored as 1 - 0.0625 =
    // 0.9375 in the second.
    EXPECT_FLOAT_EQ(TutorialCanvas::Ease(0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(TutorialCanvas::Ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(TutorialCanvas::Ease(0.75f), 0.9375f);
    EXPECT_FLOAT_EQ(TutorialCanvas::Ease(1), 1);
    EXPECT_FLOAT_EQ(TutorialCanvas::ArrowLength(0.5f), 1);
    EXPECT_FLOAT_EQ(TutorialCanvas::ArrowLength(0), 0.5f);
}

// The hand moves on every frame from the one that places it, so a first
// look finds it a hair past its start.
void ExpectNear(const Vec2& actual, const Vec2& expected) {
    // Half a unit is tiny against a swipe of 400 or 800 units, so a hand at the centre or at the
    // wrong end still fails.
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
}

// An 800 x 1600 overlay with the hand and its trail; the board reports a
// brick left to play until the test clears it.
struct TutorialScene : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    RectTransform* hand = nullptr;
    RectTransform* arrow = nullptr;

    // No level is loaded here, so the count is set by hand. At zero the hand would leave, which is
    // what HandLeavesOnceTheBoardIsCleared relies on.
    TutorialScene() { engine.world().System<Board>().droppingBricks = 1; }
    // The body runs before the engine member is destroyed, so the objects go while their world
    // still exists.
    ~TutorialScene() override { engine.world().Clear(); }

    // Both lists are flat x, y pairs: {1, 0, 0, -1} is a swipe right, then one down. The hand is a
    // child of the overlay and the arrow a child of the hand, so the trail moves with it.
    TutorialCanvas& Build(std::vector<float> directions, std::vector<float> anchors = {}) {
        GameObject& canvas = engine.world().CreateObject("Canvas");
        canvas.Add<Canvas>();
        canvas.Add<RectTransform>();
        GameObject& overlay = engine.world().CreateObject("Tutorial", &canvas);
        // Built inactive, so that its creation step sees its fields, as a scene load does.
        overlay.SetActive(false);
        overlay.Add<RectTransform>().sizeDelta = Vec2(800, 1600);
        GameObject& handObject = engine.world().CreateObject("Hand", &overlay);
        hand = &handObject.Add<RectTransform>();
        handObject.Add<Image>();
        GameObject& arrowObject = engine.world().CreateObject("Arrow", &handObject);
        arrow = &arrowObject.Add<RectTransform>();
        arrowObject.Add<Image>();
        auto& tutorial = overlay.Add<TutorialCanvas>();
        tutorial.directions = std::move(directions);
        tutorial.customAnchors = std::move(anchors);
        tutorial.fingerRoot = hand;
        tutorial.arrow = arrow;
        overlay.SetActive(true);
        return tutorial;
    }
    float HandAlpha() const { return hand->gameObject().Get<Image>()->Alpha(); }
    // Frames until the gesture number changes (bounded).
    void RunToGesture(TutorialCanvas& t, int gesture) {
        for (int i = 0; i < 600 && t.CurrentGesture() != gesture; ++i)
            engine.RunFrames(1);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(t.CurrentGesture(), gesture);
    }
};

TEST_F(TutorialScene, PlaysTheGesturesInTurnAndStartsOver) {
    TutorialCanvas& t = Build({1, 0, 0, -1});
    EXPECT_FLOAT_EQ(HandAlpha(), 0);
    engine.RunFrames(4);
    ExpectNear(hand->anchoredPosition, {-200, 0});
    // Frame 34 is near the middle of the swipe, where the hand is opaque, close to the centre and
    // trailing an almost full-length arrow.
    engine.RunFrames(30);
    EXPECT_GT(HandAlpha(), 0.9f);
    EXPECT_NEAR(hand->anchoredPosition.x, 0, 40);
    // The trail's up axis points along the swipe (right).
    const Vec3 up = arrow->gameObject().localRotation * Vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
    EXPECT_GT(arrow->gameObject().localScale.y, 0.9f);

    RunToGesture(t, 1);
    engine.RunFrames(1);
    ExpectNear(hand->anchoredPosition, {0, 400});
    engine.RunFrames(55);
    EXPECT_NEAR(hand->anchoredPosition.y, -400, 5);

    // The gesture number counts on instead of wrapping: with two directions, gesture 2 plays the
    // first pair again.
    RunToGesture(t, 2);
    engine.RunFrames(1);
    ExpectNear(hand->anchoredPosition, {-200, 0}); // the list starts over
}

TEST_F(TutorialScene, CustomAnchorsMoveTheGestureCentre) {
    Build({0, 1}, {0.5f, 0.25f});
    engine.RunFrames(4);
    // Both anchors sit on one point and the position is measured from it, so the start is still
    // (0, -400) wherever the centre lies.
    EXPECT_EQ(hand->anchorMin, Vec2(0.5f, 0.25f));
    EXPECT_EQ(hand->anchorMax, Vec2(0.5f, 0.25f));
    ExpectNear(hand->anchoredPosition, {0, -400});
}

TEST_F(TutorialScene, HandLeavesOnceTheBoardIsCleared) {
    TutorialCanvas& t = Build({1, 0, 0, 1, -1, 0});
    engine.RunFrames(30);
    // The board is cleared halfway through gesture 0. The number still steps to 1, but the hand
    // fades out and neither moves nor counts on during the next three seconds.
    engine.world().System<Board>().droppingBricks = 0;
    RunToGesture(t, 1);
    engine.RunFrames(45);
    EXPECT_FLOAT_EQ(HandAlpha(), 0);
    const Vec2 resting = hand->anchoredPosition;
    engine.RunFrames(180);
    EXPECT_EQ(t.CurrentGesture(), 1) << "no gesture after the board is cleared";
    EXPECT_EQ(hand->anchoredPosition, resting);
}

TEST_F(TutorialScene, NoGesturesShowsNothing) {
    TutorialCanvas& t = Build({});
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(HandAlpha(), 0);
    EXPECT_EQ(t.CurrentGesture(), 0);
}

} // namespace

namespace {

// A level file's gestures reach the hand of its scene, built from the real templates.
TEST(TutorialInLevel, TheLevelFileGesturesDriveTheHand) {
    RegisterGameBehaviours();
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    engine.screen().width = 540;
    engine.screen().height = 960;
    ContentErrors errors;
    auto level = LevelFile::Parse(R"({"scene": "Tutorial Test", "size": [3, 1], "floor": ["..O"],
                                      "bricks": ["B.."], "tutorial": {"directions": [[1, 0]]}})",
                                  "tutorial.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    // The scene has to be in the content under its name before the world can load it by that name.
    engine.content().AddScene(level->SceneName(), LevelSceneBuilder::BuildScene(*level));
    errors = engine.world().LoadSceneNow(level->SceneName());
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    const auto tutorials = engine.world().FindAll<TutorialCanvas>();
    ASSERT_EQ(tutorials.size(), 1u);
    // The file nests each direction in its own array; the component holds them flattened.
    EXPECT_EQ(tutorials[0]->directions, (std::vector<float>{1, 0}));
    RectTransform* hand = tutorials[0]->fingerRoot.get();
    ASSERT_NE(hand, nullptr);
    engine.RunFrames(5);
    // The screen is 540 x 960 here and the overlay comes from the templates, so the test checks
    // side and distance travelled, not exact positions.
    const float start = hand->anchoredPosition.x;
    EXPECT_LT(start, 0) << "a swipe to the right starts left of the centre";
    engine.RunFrames(30);
    EXPECT_GT(hand->anchoredPosition.x, start + 100);
    engine.world().Clear();
}

} // namespace
