/*
 * Runs the UI toolkit inside a headless engine and checks where elements land, which one a finger
 * hits, and what labels draw. The fixture builds one canvas on a small screen; tests add elements
 * to it in canvas units, then either read geometry straight from the components or feed finger
 * events to the input and step frames so the UI reacts. A press, move or lift takes effect only
 * when a frame runs after it, so the order of input calls and RunFrames is part of the interaction
 * tests. Press state sits outside the engine in UiEvents and is reset around the fixture's tests.
 * Tests that measure text are skipped when the default font did not load.
 */
#include "../../support/Threads.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextScale.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiFade.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A portrait screen at half the reference size: one canvas unit is half a pixel.
struct Ui : ::testing::Test {
    // The frame time is fixed at 1/60 s, so frame counts stand for durations: 15 frames are 0.25
    // s.
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    World& world() { return engine.world(); }
    Canvas* canvas = nullptr;

    // The presses held by UiEvents outlive an engine, so they are reset before the canvas exists
    // as well as on the way out; a finger left down by one test would otherwise be seen by the
    // next.
    Ui() {
        engine.screen().width = 540;
        engine.screen().height = 960;
        UiEvents::Reset();
        GameObject& root = world().CreateObject("Canvas");
        canvas = &root.Add<Canvas>();
        root.Add<RectTransform>();
    }
    // This body runs before the engine member is destroyed, so the world's objects go while the
    // engine is still whole.
    ~Ui() override {
        world().Clear();
        UiEvents::Reset();
    }

    // An element at a rectangle given in the parent's units from its lower left.
    GameObject& Element(const std::string& name, UiRect rect, GameObject* parent = nullptr) {
        GameObject& o = world().CreateObject(name, parent ? parent : &canvas->gameObject());
        // Rectangles share one frame, the canvas's, before scaling.
        const Vec2 origin = parent ? parent->Get<RectTransform>()->Rect().Min() : Vec2(0.0f);
        // A child at {0, 0, 100, 100} of a parent at {100, 100, 400, 400} is placed at {100, 100,
        // 100, 100}.
        o.Add<RectTransform>().PlaceInParent({rect.x + origin.x, rect.y + origin.y, rect.width, rect.height});
        return o;
    }
    Image& Box(const std::string& name, UiRect rect, GameObject* parent = nullptr) {
        return Element(name, rect, parent).Add<Image>();
    }
    // A tap in canvas units, as screen pixels.
    void Tap(Vec2 canvasPoint, int holdFrames = 2) {
        // The lift needs a frame of its own after it, since the click is found when the UI's input
        // step runs.
        const Vec2 px = canvas->CanvasToScreen(canvasPoint);
        engine.input().PressFinger(1, px);
        engine.RunFrames(holdFrames);
        engine.input().ReleaseFinger(1);
        engine.RunFrames(1);
    }
};

TEST_F(Ui, CanvasScalesTheReferenceToTheScreen) {
    // Both axes agree here, 540 / 1080 and 960 / 1920, so the result does not depend on how width
    // and height are weighted.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->Size(), Vec2(1080, 1920));
    // A wider screen: matching both equally lands between the two scales.
    EXPECT_NEAR(Canvas::ScaleFactorFor({1080, 1920}, 0.5f, 2160, 1920), std::sqrt(2.0f), 1e-5f);
    // A match of 0 follows the width alone, 2160 / 1080 = 2, and 1 follows the height alone, 1920
    // / 1920 = 1. Halfway is their geometric mean, the root of 2 * 1, not the average 1.5.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, 0.0f, 2160, 1920), 2.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, 1.0f, 2160, 1920), 1.0f);
}

// The size is the anchors' span of the parent plus sizeDelta. The pivot sits at the anchor point,
// taken between the anchors by the pivot's share, plus anchoredPosition, and the lower left is
// that point less pivot times size.
TEST_F(Ui, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected;
    };
    // In the second case the pivot is at (1080 - 20, 1920 - 30) = (1060, 1890), and taking off the
    // whole 200 x 100 gives (860, 1790). In the third the width is 1080 - 80 = 1000 and the
    // pivot's x is 540, so the left edge is 540 - 500 = 40.
    const Case cases[] = {
        // A centred 200 x 100 box.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        // Pinned to the top right corner by its own top right.
        {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
        // Stretched across the bottom with 40 units of margin each side.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-80, 120}, {40, 50, 1000, 120}},
        // Filling the parent.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        GameObject& o = world().CreateObject("E", &canvas->gameObject());
        auto& rt = o.Add<RectTransform>();
        rt.anchorMin = c.anchorMin, rt.anchorMax = c.anchorMax, rt.pivot = c.pivot;
        rt.anchoredPosition = c.position, rt.sizeDelta = c.sizeDelta;
        EXPECT_EQ(rt.Rect(), c.expected);
    }
}

TEST_F(Ui, ScaleAndNestingMoveTheCornersAroundThePivot) {
    GameObject& panel = Element("Panel", {100, 100, 400, 400});
    panel.localScale = Vec3(0.5f, 0.5f, 1);
    // The panel is already scaled, yet its Rect() must still start at (100, 100): rectangles
    // ignore scale, which comes in only when corners are computed. The child therefore covers
    // (100, 100) to (200, 200) before the panel shrinks it.
    GameObject& child = Element("Child", {0, 0, 100, 100}, &panel);
    Vec2 corners[4];
    child.Get<RectTransform>()->CanvasCorners(corners);
    // The panel shrinks about its centre (300, 300): its lower left goes to (200, 200).
    EXPECT_NEAR(corners[0].x, 200, 1e-3f);
    EXPECT_NEAR(corners[0].y, 200, 1e-3f);
    // Corner 2 is the upper right, at 200 before scaling: 300 + (200 - 300) * 0.5 = 250.
    EXPECT_NEAR(corners[2].x, 250, 1e-3f);
    EXPECT_NEAR(corners[2].y, 250, 1e-3f);
}

// A card turned about its vertical axis narrows about its pivot, to an
// edge at 90 degrees, and a turn in the canvas's plane still rotates it.
TEST_F(Ui, ATurnAboutTheVerticalAxisNarrowsTheElementAndATurnInThePlaneRotatesIt) {
    GameObject& card = Element("Card", {100, 100, 200, 100});
    struct Case {
        Vec3 degrees;
        Vec2 lowerLeft, upperRight;
    };
    // The centre is (200, 150). At 60 degrees the half width of 100 becomes 100 * cos 60 = 50,
    // giving 150 to 250. A quarter turn in the plane takes the lower left offset (-100, -50) to
    // (50, -100), hence (250, 50), so corner 0 keeps its identity and is no longer the leftmost
    // one.
    const Case cases[] = {
        {{0, 60, 0}, {150, 100}, {250, 200}},
        {{0, 90, 0}, {200, 100}, {200, 200}},
        {{0, 0, 90}, {250, 50}, {150, 250}},
    };
    for (const Case& c : cases) {
        // Assigning replaces the previous case's turn, so the rotations do not add up.
        card.localRotation = kmath::FromEulerDegrees(c.degrees);
        Vec2 corners[4];
        card.Get<RectTransform>()->CanvasCorners(corners);
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-3f) << c.degrees.y << " " << c.degrees.z;
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.upperRight.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.upperRight.y, 1e-3f);
    }
}

// Later siblings lie on top, so at (200, 200) the label, the hidden box and the faded box are all
// above the card. Each is passed over for a different reason: no raycast target, inactive, and
// zero alpha.
TEST_F(Ui, TapsGoToTheTopmostTargetUnderTheFinger) {
    Image& back = Box("Back", {0, 0, 1080, 1920});
    Image& card = Box("Card", {100, 100, 400, 400});
    Image& label = Box("Label", {150, 150, 100, 100});
    label.raycastTarget = false; // decoration on top lets taps through
    Image& hidden = Box("Hidden", {100, 100, 400, 400});
    hidden.gameObject().SetActive(false);
    Image& faded = Box("Faded", {100, 100, 400, 400});
    faded.SetAlpha(0);

    // Nothing is cached between calls: each one searches the world as it stands, so the sorting
    // orders changed below take effect without running a frame.
    auto hit = [&](Vec2 p) { return UiTree::HitTest(world(), canvas->CanvasToScreen(p)); };
    EXPECT_EQ(hit({200, 200}), &card);
    EXPECT_EQ(hit({700, 700}), &back);

    // A canvas sorted above wins even where it was made earlier.
    GameObject& overlayRoot = world().CreateObject("Overlay");
    auto& overlay = overlayRoot.Add<Canvas>();
    overlayRoot.Add<RectTransform>();
    overlay.sortingOrder = 5;
    GameObject& dialog = world().CreateObject("Dialog", &overlayRoot);
    dialog.Add<RectTransform>().PlaceInParent({600, 600, 200, 200});
    Image& dialogImage = dialog.Add<Image>();
    canvas->sortingOrder = 1;
    EXPECT_EQ(hit({700, 700}), &dialogImage);
    // Now 0 against 1: the overlay loses although it was made later, so sorting order outranks
    // creation order between canvases.
    overlay.sortingOrder = 0;
    EXPECT_EQ(hit({700, 700}), &back);
}

// A world stepped on another thread (a hint searching beside the game) runs the UI's input step too;
// it must leave the game's presses alone, or the two threads would share one list of them.
TEST_F(Ui, AWorldSteppedOnAnotherThreadLeavesThisThreadsPressesAlone) {
    SKIP_WITHOUT_THREADS();
    GameObject& o = Element("Play", {340, 800, 400, 160});
    o.Add<Image>();
    auto& button = o.Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine.RunFrames(1);
    engine.input().PressFinger(1, canvas->CanvasToScreen({540, 880}));
    engine.RunFrames(1);
    // Stops the test here if the press was never registered, since the check after the join would
    // then say nothing about the other thread.
    ASSERT_TRUE(UiEvents::IsPointerOverControl());

    // The second engine is made, stepped and destroyed wholly on this thread and captures nothing
    // from the test. It gets a canvas of its own so its UI step has something to work on.
    std::thread beside([] {
        Engine other{EngineOptions{.contentRoot = "", .seed = 2, .headlessFrameTime = 1.0f / 60.0f}};
        GameObject& root = other.world().CreateObject("Canvas");
        root.Add<Canvas>();
        root.Add<RectTransform>();
        other.RunFrames(2);
    });
    // Joining first means the other engine is gone, destructor included, before the press is
    // looked at again.
    beside.join();
    EXPECT_TRUE(UiEvents::IsPointerOverControl()) << "the press held here is still held";
    // A click on lifting shows the press kept its target too, not just its presence.
    engine.input().ReleaseFinger(1);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, AButtonClicksWhenTheTapStartsAndEndsOnIt) {
    // Something behind the button catches the finger at (540, 200), so the drags below move
    // between two targets and not onto empty canvas.
    Box("Back", {0, 0, 1080, 1920});
    GameObject& o = Element("Play", {340, 800, 400, 160});
    o.Add<Image>();
    auto& button = o.Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine.RunFrames(1);

    Tap({540, 880});
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, dragged off and lifted: no click.
    engine.input().PressFinger(1, canvas->CanvasToScreen({540, 880}));
    // A frame between press and move lets the button be recorded as the place where the press
    // began; the gesture depends on it.
    engine.RunFrames(1);
    EXPECT_TRUE(button.IsPressed());
    engine.input().MoveFinger(1, canvas->CanvasToScreen({540, 200}));
    engine.RunFrames(1);
    engine.input().ReleaseFinger(1);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // Started elsewhere and lifted over it: no click either.
    engine.input().PressFinger(1, canvas->CanvasToScreen({540, 200}));
    engine.RunFrames(1);
    engine.input().MoveFinger(1, canvas->CanvasToScreen({540, 880}));
    engine.RunFrames(1);
    engine.input().ReleaseFinger(1);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap({540, 880});
    EXPECT_EQ(clicks, 1);
    // DrawColor is the colour after the button's dimming has been applied, and equals
    // disabledAlpha only because the image's own alpha is 1.
    EXPECT_FLOAT_EQ(o.Get<Image>()->DrawColor().a, button.disabledAlpha) << "a disabled button is dimmed";
}

// Only bounds are checked, so the held scale and the speed may be tuned: below 0.95 after 10
// frames (1/6 s), and back to 1 within a second of lifting.
TEST_F(Ui, AButtonShrinksWhileHeldAndComesBackToItsSize) {
    GameObject& o = Element("Play", {340, 800, 400, 160});
    o.Add<Image>();
    o.Add<Button>();
    engine.RunFrames(1);
    engine.input().PressFinger(1, canvas->CanvasToScreen({540, 880}));
    engine.RunFrames(10);
    EXPECT_LT(o.localScale.x, 0.95f);
    engine.input().ReleaseFinger(1);
    engine.RunFrames(60);
    EXPECT_NEAR(o.localScale.x, 1.0f, 1e-3f);
}

// No idle frame separates a lift from the next press with the same id, so a press must not be
// taken for a continuation of the one just ended.
TEST_F(Ui, AFingerIdUsedAgainRightAwayIsANewTap) {
    GameObject& o = Element("Play", {340, 800, 400, 160});
    o.Add<Image>();
    auto& button = o.Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    const Vec2 p = canvas->CanvasToScreen({540, 880});
    for (int i = 0; i < 3; ++i) {
        engine.input().PressFinger(1, p);
        engine.RunFrames(1);
        engine.input().ReleaseFinger(1);
        engine.RunFrames(1);
    }
    EXPECT_EQ(clicks, 3);
}

// The track runs from x 140 to 940. A finger at 26 percent of it means 2.6 on the 0 to 10 range,
// which whole numbers round to 3.
TEST_F(Ui, ASliderFollowsTheFingerWithinItsRange) {
    GameObject& o = Element("Volume", {140, 900, 800, 60});
    o.Add<Image>();
    GameObject& fill = Element("Fill", {0, 0, 10, 60}, &o);
    fill.Add<Image>();
    auto& slider = o.Add<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.fillRect = Ref<GameObject>(&fill);
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    engine.RunFrames(1);
    engine.input().PressFinger(1, canvas->CanvasToScreen({140 + 800 * 0.26f, 930}));
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    // The finger is far beyond the track's end at 940, so the slider goes on following a press
    // that has left its rectangle.
    engine.input().MoveFinger(1, canvas->CanvasToScreen({2000, 930}));
    engine.RunFrames(1);
    engine.input().ReleaseFinger(1);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.Value(), 10) << "clamped to the maximum";
    // A notification per changed value: lifting the finger at 10 adds none.
    EXPECT_EQ(changes, std::vector<float>({3, 10}));
    EXPECT_FLOAT_EQ(fill.Get<RectTransform>()->Rect().width, 800) << "the fill spans the value";
}

// Rows are counted down from the top while rectangles are measured from the bottom. The first
// row's y is 1000 - 20 - 200 = 780 and the second's is 780 - (200 + 20) = 560; the fifth column's
// x is 20 + 4 * (150 + 10) = 660.
TEST_F(Ui, GridLayoutFillsRowsFromTheUpperLeft) {
    GameObject& grid = Element("Grid", {0, 0, 1000, 1000});
    auto& layout = grid.Add<GridLayoutGroup>();
    layout.cellSize = {150, 200};
    layout.spacing = {10, 20};
    layout.paddingLeft = layout.paddingTop = 20;
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 5;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(Element("Cell", {0, 0, 1, 1}, &grid).Get<RectTransform>());
    Element("Off", {0, 0, 1, 1}, &grid).SetActive(false);
    layout.ApplyLayout();
    EXPECT_EQ(cells[0]->Rect(), (UiRect{20, 780, 150, 200}));
    EXPECT_EQ(cells[4]->Rect(), (UiRect{660, 780, 150, 200}));
    EXPECT_EQ(cells[5]->Rect(), (UiRect{20, 560, 150, 200})) << "the sixth starts the second row";

    layout.constraint = GridLayoutGroup::Constraint::Flexible;
    // The spacing is added once because the last column needs no gap after it: 990 / 160 is 6.19,
    // so six fit.
    EXPECT_EQ(layout.ColumnCount(7), 6) << "(980 + 10) / 160 columns fit";
    layout.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    layout.constraintCount = 2;
    // Seven cells in two rows need 7 / 2 rounded up, or the last one would start a third row.
    EXPECT_EQ(layout.ColumnCount(7), 4);
}

// Children keep their own sizes. The row takes 100 + 20 + 300 = 420 units, leaving (1000 - 420) /
// 2 = 290 on the left, and B starts at 290 + 100 + 20 = 410. Each is centred vertically by itself:
// (200 - 50) / 2 = 75 for B.
TEST_F(Ui, HorizontalLayoutCentresTheRow) {
    GameObject& row = Element("Row", {0, 0, 1000, 200});
    auto& layout = row.Add<HorizontalLayoutGroup>();
    layout.spacing = 20;
    layout.childAlignment = LayoutGroup::Alignment::Center;
    RectTransform* a = Element("A", {0, 0, 100, 100}, &row).Get<RectTransform>();
    RectTransform* b = Element("B", {0, 0, 300, 50}, &row).Get<RectTransform>();
    layout.ApplyLayout();
    EXPECT_EQ(a->Rect(), (UiRect{290, 50, 100, 100}));
    EXPECT_EQ(b->Rect(), (UiRect{410, 75, 300, 50}));
}

TEST_F(Ui, SubtreeFadesSkipInactiveChildrenAndCanIgnoreTheTimeScale) {
    GameObject& screen = Element("Screen", {0, 0, 1080, 1920});
    Image& bg = screen.Add<Image>();
    Image& title = Box("Title", {0, 0, 10, 10}, &screen);
    Image& off = Box("Off", {0, 0, 10, 10}, &screen);
    off.gameObject().SetActive(false);
    UiFade::SetAlphaRecursively(screen, 0);
    EXPECT_EQ(bg.Alpha(), 0);
    EXPECT_EQ(title.Alpha(), 0);
    EXPECT_EQ(off.Alpha(), 1);

    engine.time().timeScale = 0; // a paused game
    UiFade::CrossFadeAlphaRecursively(screen, 1, 0.5f, true);
    // 15 frames are half of the 0.5 s fade. One frame moves the alpha by about 0.033, more than
    // the tolerance, so a fade that starts a frame late or early fails.
    engine.RunFrames(15);
    EXPECT_NEAR(title.Alpha(), 0.5f, 0.02f);
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(title.Alpha(), 1);
    // The fade's alpha is kept apart from the image's colour, so fading out and in cannot lose a
    // designed transparency.
    EXPECT_EQ(bg.color.a, 1) << "the colour keeps its own alpha";

    UiFade::CrossFadeAlphaRecursively(screen, 0, 0.5f, false);
    // 30 frames would finish the fade if it ran on real time.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(title.Alpha(), 1) << "game-time fades wait while the game is paused";
}

TEST_F(Ui, LabelsWrapAlignAndDrawTheCrystalSign) {
    if (!Font::Default().Loaded()) GTEST_SKIP() << "the DejaVu font is not installed";
    GameObject& o = Element("Text", {100, 100, 500, 400});
    auto& label = o.Add<Label>();
    label.fontSize = 60;
    label.text = "Level complete";
    // A maximum width of 0 means no wrapping; at 300 the text breaks into two lines.
    const Font::Layout one = Font::Default().LayoutText(label.text, 60, 0);
    const Font::Layout wrapped = Font::Default().LayoutText(label.text, 60, 300);
    EXPECT_EQ(one.lineWidths.size(), 1u);
    EXPECT_EQ(wrapped.lineWidths.size(), 2u);
    EXPECT_GT(one.width, 300);
    EXPECT_LE(wrapped.width, 300);

    // The two bytes are the UTF-8 form of the section sign, which the label replaces with a
    // textured quad. Three digits and the crystal make four quads, as the space draws nothing.
    label.text = "250 \xC2\xA7";
    UiMesh mesh;
    label.Populate(mesh);
    ASSERT_EQ(mesh.Batches().size(), 2u) << "the digits, then the crystal";
    EXPECT_EQ(mesh.Batches()[0].key.kind, UiQuadBatchKey::Kind::Text);
    EXPECT_EQ(mesh.Batches()[1].key.texture, "crystal");
    EXPECT_EQ(mesh.QuadCount(), 4);
    // Centred: the text's middle is the rectangle's middle.
    float lo = 1e9f, hi = -1e9f;
    // The extent is taken over both batches, because the crystal is part of the centred line. The
    // rectangle's middle is 100 + 500 / 2 = 350.
    for (const auto& b : mesh.Batches())
        for (const UiVertex& v : b.vertices)
            lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
    EXPECT_NEAR((lo + hi) * 0.5f, 350, 6);

    // With autoSize on, fontSize is the upper limit and the fitted size comes down from it, no
    // lower than fontSizeMin, until the text fits the width of 500.
    label.autoSize = true;
    label.fontSizeMin = 10;
    label.fontSize = 400;
    EXPECT_LT(label.FittedFontSize(), 400);
    EXPECT_LE(label.PreferredSize().x, 500.5f);
}

// The player's text size grows a label as far as its rectangle has room, and
// never below the size it was designed at (or, for a shrinking label, its
// smallest), so a text that fitted still fits.
TEST_F(Ui, ALargerTextSizeGrowsLabelsAsFarAsTheirRectanglesAllow) {
    if (!Font::Default().Loaded()) GTEST_SKIP() << "the DejaVu font is not installed";
    const char* text = "Level complete";
    // Rectangles as wide as the text at its designed size, times this.
    const float designed = Font::Default().LayoutText(text, 40, 0).width;
    // The limits follow from width growing with font size: 1.25 times the width gives about 50 of
    // the wanted 60, and a shrinking label at 0.8 gets about 32. At 1.01 there is room for only
    // 40.4, which must still come out as 40.
    struct Case {
        const char* what;
        float widthTimes;
        bool autoSize;
        float scale;
        float fittedAtLeast, fittedAtMost;
    } const cases[] = {
        {"room to spare: the whole scale", 2.0f, false, 1.5f, 60, 60},
        {"designed size", 2.0f, false, 1.0f, 40, 40},
        {"just room for the designed size", 1.01f, false, 1.5f, 40, 40},
        {"some room: as far as it goes", 1.25f, false, 1.5f, 44, 56},
        {"too narrow already: as designed", 0.5f, false, 1.5f, 40, 40},
        {"shrinking label: not below its smallest", 0.8f, true, 1.5f, 20, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.world().System<TextScale>().factor = c.scale;
        const Vec2 rect(designed * c.widthTimes, 200);
        GameObject& o = Element("Text", {0, 0, rect.x, rect.y});
        auto& label = o.Add<Label>();
        label.fontSize = 40;
        label.fontSizeMin = 20;
        label.autoSize = c.autoSize;
        // Without wrapping, the width alone decides the fit, as the 200 units of height are ample
        // for one line.
        label.wrap = false;
        label.text = text;
        EXPECT_GE(label.FittedFontSize(), c.fittedAtLeast);
        EXPECT_LE(label.FittedFontSize(), c.fittedAtMost);
        // Narrower rectangles are left out because the text overflowed them at its designed size
        // already.
        if (c.widthTimes >= 1) {
            EXPECT_LE(label.PreferredSize().x, rect.x + 0.5f)
                << "what fitted at the designed size still fits";
        }
        // Back at the designed size, the label is laid out again.
        engine.world().System<TextScale>().factor = 1;
        // The shrinking label is left out: its rectangle is too narrow for 40 even at a factor of
        // 1.
        if (!c.autoSize) {
            EXPECT_EQ(label.FittedFontSize(), 40);
        }
    }
}

// A label keeps its layout until its text, a setting or its rectangle changes; a text many times
// too long for its rectangle (a broken locale) is cut to what can be seen, so every frame draws a
// few hundred glyphs, not a hundred thousand.
TEST_F(Ui, ALabelFollowsItsTextAndItsRectangleAndATextFarTooLongIsCut) {
    if (!Font::Default().Loaded()) GTEST_SKIP() << "the DejaVu font is not installed";
    GameObject& o = Element("Text", {100, 100, 500, 100});
    auto& label = o.Add<Label>();
    label.fontSize = 40;
    // A fresh mesh each time, so the count is that of one drawing and does not add up over calls.
    auto quads = [&] {
        UiMesh mesh;
        label.Populate(mesh);
        return mesh.QuadCount();
    };
    label.text = "Level complete";
    const int one = quads();
    EXPECT_EQ(one, 13) << "a quad per letter";
    label.text = "Level completed";
    EXPECT_EQ(quads(), 14) << "a changed text is laid out again";
    label.wrap = true;
    o.Get<RectTransform>()->PlaceInParent({100, 100, 200, 100});
    // Measured without running a frame, so the new rectangle must be noticed when the size is
    // asked for.
    const float narrow = label.PreferredSize().x;
    EXPECT_LE(narrow, 200.5f) << "a narrower rectangle wraps the text again";
    o.Get<RectTransform>()->PlaceInParent({100, 100, 500, 100});
    EXPECT_GT(label.PreferredSize().x, narrow);

    std::string huge;
    while (huge.size() < 100'000)
        huge += "unbroken words of a locale gone wrong ";
    label.text = huge;
    const int cut = quads();
    EXPECT_GT(cut, 50) << "what fits is still drawn";
    EXPECT_LT(cut, 2000) << "what lies far outside the label is not";
    // The cut applies to what is drawn, not to what is measured: the height goes far past the
    // rectangle's 100.
    EXPECT_GT(label.PreferredSize().y, 1000) << "the whole text's extent is still reported";
}

TEST(FontText, DecodesUtf8AndSkipsBrokenBytes) {
    EXPECT_EQ(Font::Decode("a\xC2\xA7z"), std::u32string(U"a\u00A7z"));
    EXPECT_EQ(Font::Decode("\xE2\x82\xAC"), std::u32string(U"\u20AC"));
    // 0x80 is a continuation byte with no lead, and 0xC2 a lead byte cut off by the end; both are
    // dropped and their neighbours kept. The literal is split because a hex escape takes in every
    // hex digit after it, and b is one.
    EXPECT_EQ(Font::Decode("a\x80"
                           "b\xC2"),
              std::u32string(U"ab"));
}

} // namespace
