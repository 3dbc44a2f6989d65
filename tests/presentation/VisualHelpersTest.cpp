/*
 * Checks small visual helpers on a bare engine: an easing curve, grid cells that grow to fit,
 * recursive fades, a badge for bought skips, falling crystals and two rotators. The fixture sets
 * up a screen and a canvas, and the tests hang sized elements below it. Some helpers are called
 * directly and checked at once, while those that work over time are run for a known number of 1/60
 * s frames and compared with values worked out by hand.
 */
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ConstantRotation.h"
#include "presentation/CrossFadeExtensions.h"
#include "presentation/Easings.h"
#include "presentation/FallingCrystals.h"
#include "presentation/GridLayoutExpander.h"
#include "presentation/Rotate.h"
#include "services/RewardedIndicator.h"
#include "services/TimedAds.h"

#include <gtest/gtest.h>

namespace {

TEST(Easing, InOutCubicValues) {
    // The curve is 4x³ up to the middle and 1 - (2 - 2x)³ / 2 after it. At 0.25 that gives 4 ·
    // 0.015625 = 0.0625, and at 0.75 it gives 1 - 0.125 / 2 = 0.9375, so the halves mirror each
    // other.
    const std::pair<float, float> cases[] = {
        {0, 0}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f}, {1, 1}};
    for (const auto& [x, y] : cases)
        EXPECT_FLOAT_EQ(Easings::EaseInOutCubic(x), y) << x;
}

struct Helpers : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    GameObject* canvas = nullptr;
    Helpers() {
        // The screen size is set before the canvas exists, so the canvas does not see a different
        // size first.
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        canvas = &engine.world().CreateObject("Canvas");
        canvas->Add<Canvas>();
        canvas->Add<RectTransform>();
    }
    ~Helpers() override { engine.world().Clear(); }
    // The parent must already have its place in the tree. The rect is added after parenting, and
    // its sizeDelta serves as the element's size in the layout tests.
    GameObject& Element(const std::string& name, GameObject& parent, Vec2 size) {
        GameObject& o = engine.world().CreateObject(name);
        o.SetParent(&parent, false);
        auto& rt = o.Add<RectTransform>();
        rt.sizeDelta = size;
        return o;
    }
};

TEST_F(Helpers, GridCellsScaleToFillFixedColumnsOrRows) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        Vec2 expected;
    };
    // Five cells have four gaps of 10 between them. Columns get (1000 - 40 - 40) / 5 = 184, a
    // factor of 1.2267, so the height becomes 200 · 1.2267 = 245.33. Rows get (1800 - 60 - 40) / 5
    // = 340, a factor of 1.7, so the width becomes 255. One factor for both sides keeps the cell's
    // shape, and a flexible grid has no fixed count to fit.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::FixedColumnCount, {184, 245.3333f}}, // f = (1000 - 40 - 40) / 5 / 150
        {GridLayoutGroup::Constraint::FixedRowCount, {255, 340}}, // f = (1800 - 30 - 30 - 40) / 5 / 200
        {GridLayoutGroup::Constraint::Flexible, {150, 200}},
    };
    for (const Case& c : cases) {
        GameObject& panel = Element("Levels", *canvas, {1000, 1800});
        auto& grid = panel.Add<GridLayoutGroup>();
        // The expander overwrites the cell size, so each case begins with a new panel and the
        // original 150 by 200.
        grid.cellSize = {150, 200};
        grid.spacing = {10, 10};
        grid.paddingLeft = grid.paddingRight = 20;
        grid.paddingTop = grid.paddingBottom = 30;
        grid.constraint = c.constraint;
        grid.constraintCount = 5;
        auto& expander = panel.Add<GridLayoutExpander>();
        expander.gridLayout = Ref<GridLayoutGroup>(&grid);
        expander.RecalculateGridLayout();
        EXPECT_NEAR(grid.cellSize.x, c.expected.x, 1e-3f) << static_cast<int>(c.constraint);
        EXPECT_NEAR(grid.cellSize.y, c.expected.y, 1e-3f) << static_cast<int>(c.constraint);
        engine.world().DestroyImmediate(panel);
    }
}

TEST_F(Helpers, FadesLeaveInactiveDescendantsAlone) {
    GameObject& screen = Element("Screen", *canvas, {500, 500});
    Image& back = screen.Add<Image>();
    GameObject& shown = Element("Shown", screen, {10, 10});
    Label& title = shown.Add<Label>();
    GameObject& hidden = Element("Hidden", screen, {10, 10});
    Image& badge = hidden.Add<Image>();
    GameObject& under = Element("Under hidden", hidden, {10, 10});
    Image& deep = under.Add<Image>();
    // Only this object is switched off. The one below it keeps its own active flag, so it is
    // spared just because the walk does not go down past an inactive parent.
    hidden.SetActive(false);

    CrossFadeExtensions::SetAlphaRecursively(screen, 0);
    EXPECT_EQ(back.Alpha(), 0);
    EXPECT_EQ(title.Alpha(), 0);
    EXPECT_EQ(badge.Alpha(), 1);
    EXPECT_EQ(deep.Alpha(), 1) << "nor anything under an inactive object";

    CrossFadeExtensions::CrossFadeAlphaRecursively(screen, 1, 0.5f, true);
    // With the time scale at 0 no game time passes. The 40 frames are 0.67 s of real time, longer
    // than the 0.5 s fade.
    engine.time().timeScale = 0;
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(title.Alpha(), 1) << "a fade that ignores the time scale runs while paused";
    EXPECT_FALSE(badge.IsFading());
}

TEST_F(Helpers, RewardedBadgeShowsBoughtSkips) {
    GameObject& button = Element("Retry", *canvas, {300, 120});
    Image& ad = button.Add<Image>();
    GameObject& count = Element("Count", button, {80, 60});
    Label& label = count.Add<Label>();
    auto& badge = button.Add<RewardedIndicator>();
    badge.text = Ref<Label>(&label);
    badge.adsImage = Ref<Image>(&ad);
    badge.playSprite = "icon_ad";
    badge.solidSprite = "badge";
    // The count is kept for the world and not by the badge, so the value found here is put back at
    // the end.
    const int before = TimedAds::SkipsCount(engine.world());
    TimedAds::Of(engine.world()).skipsCount = 3;
    badge.UpdateIndicator();
    EXPECT_EQ(label.text, "x3");
    EXPECT_TRUE(count.ActiveSelf());
    EXPECT_EQ(ad.sprite, "badge");
    // The same badge is updated again, so the second update has to undo the first: hide the count
    // and bring back the other sprite. A change to the count alone does not redraw the badge in
    // this test, as no frame runs.
    TimedAds::Of(engine.world()).skipsCount = 0;
    badge.UpdateIndicator();
    EXPECT_FALSE(count.ActiveSelf());
    EXPECT_EQ(ad.sprite, "icon_ad");
    TimedAds::Of(engine.world()).skipsCount = before;
}

TEST_F(Helpers, ACrystalFallingOutComesBackAboveTheTop) {
    GameObject& shower = Element("Shower", *canvas, {1000, 1600});
    for (int i = 0; i < 3; ++i)
        Element("Crystal " + std::to_string(i), shower, {60, 60});
    // The crystals are the children that already exist. The helper collects them and draws their
    // speeds by the end of the first frame, so the lists are read after it.
    auto& falling = shower.Add<FallingCrystals>();
    engine.RunFrames(1);
    ASSERT_EQ(falling.crystals.size(), 3u);
    // x is the speed of the fall, as the placement below relies on. y may have either sign, so its
    // range is checked on the absolute value.
    for (const Vec2& s : falling.spds) {
        EXPECT_GE(s.x, 25);
        EXPECT_LT(s.x, 75);
        EXPECT_GE(std::abs(s.y), 60);
        EXPECT_LT(std::abs(s.y), 120);
    }
    RectTransform& crystal = *falling.crystals[0];
    const Vec2 speeds = falling.spds[0];
    // With a fall speed of 60, for example, the start is -199.5 and one frame takes off 1.
    crystal.anchoredPosition = {100, -200.5f + speeds.x / 60.0f}; // one frame of fall reaches -200.5
    engine.RunFrames(1);
    // The new height is the shower's 1600 plus 200. The new x is drawn again, within half the
    // width of 1000 to either side.
    EXPECT_FLOAT_EQ(crystal.anchoredPosition.y, 1600 + 200);
    EXPECT_LE(std::abs(crystal.anchoredPosition.x), 500);
    EXPECT_EQ(falling.spds[0], speeds) << "its speeds stay the same";
}

TEST_F(Helpers, RotatorsTurnAtTheirSpeeds) {
    GameObject& spinner = engine.world().CreateObject("Spinner");
    spinner.Add<Rotate>();
    GameObject& saw = engine.world().CreateObject("Saw");
    auto& steady = saw.Add<ConstantRotation>();
    steady.speed = 90;
    steady.axis = {0, 1, 0};
    engine.RunFrames(30); // half a second: 25 physics steps of 0.02 s
    // Half a second at 100 degrees a second is 50 degrees, small enough for the Euler angles to
    // read back without ambiguity.
    const Vec3 spun = kmath::ToEulerDegrees(spinner.localRotation);
    EXPECT_NEAR(spun.y, 50, 0.5f) << "100 degrees a second about the vertical";
    // The angle comes from the quaternion in radians. The saw turns 90 · 0.02 = 1.8 degrees per
    // physics step, so 25 steps make 45. The expected value is taken from the fixed time that
    // really passed, so a step more or less through rounding does not matter.
    const float turned = glm::degrees(glm::angle(saw.localRotation));
    EXPECT_NEAR(turned, 90 * 0.02f * static_cast<float>(engine.time().fixedTime / 0.02), 0.5f);
}

} // namespace
