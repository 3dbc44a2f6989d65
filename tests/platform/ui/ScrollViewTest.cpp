// The scroll view: drags move the content within its bounds, a release
// glides on and stops within them, a short press still taps what is under
// it, and what lies under the content is only shown and tapped inside the
// viewport.
#include "platform/ui/ScrollView.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A viewport 600 x 800 canvas units at (200, 600) on a portrait screen at
// half the reference size, its content a column `contentHeight` tall
// hanging from the viewport's top.
struct Scroll : ::testing::Test {
    static constexpr UiRect kViewport{200, 600, 600, 800};
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    Canvas* canvas = nullptr;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;

    World& world() { return engine.world(); }

    Scroll() {
        engine.screen().width = 540;
        engine.screen().height = 960;
        UiEvents::Reset();
        GameObject& root = world().CreateObject("Canvas");
        canvas = &root.Add<Canvas>();
        root.Add<RectTransform>();
        GameObject& viewport = world().CreateObject("Viewport", &root);
        viewport.Add<RectTransform>().PlaceInParent(kViewport);
        viewport.Add<Image>();
        view = &viewport.Add<ScrollView>();
        GameObject& c = world().CreateObject("Content", &viewport);
        content = &c.Add<RectTransform>();
        content->anchorMin = Vec2(0, 1);
        content->anchorMax = Vec2(1, 1);
        content->pivot = Vec2(0.5f, 1);
        view->content = Ref<RectTransform>(content);
        SetContentHeight(2000);
    }
    ~Scroll() override {
        world().Clear();
        UiEvents::Reset();
    }

    void SetContentHeight(float height) {
        content->sizeDelta = Vec2(0, height);
        content->anchoredPosition = Vec2(0.0f);
    }
    // An element of the content, `top` units below the content's top.
    GameObject& Item(const std::string& name, float top, float height = 200) {
        GameObject& o = world().CreateObject(name, &content->gameObject());
        auto& rt = o.Add<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.5f, 1);
        rt.anchoredPosition = Vec2(0, -top);
        rt.sizeDelta = Vec2(400, height);
        o.Add<Image>();
        return o;
    }
    Vec2 Middle() const { return kViewport.Center(); }

    // A finger from `from` moved by `by` (canvas units) over `frames`
    // frames; with `hold`, kept still a while before it lifts.
    void Drag(Vec2 from, Vec2 by, int frames, bool hold = true) {
        engine.input().PressFinger(1, canvas->CanvasToScreen(from));
        engine.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            engine.input().MoveFinger(1,
                                      canvas->CanvasToScreen(from + by * (static_cast<float>(i) / frames)));
            engine.RunFrames(1);
        }
        if (hold) engine.RunFrames(20);
        engine.input().ReleaseFinger(1);
        engine.RunFrames(1);
    }
    float ContentTop() const { return content->Rect().Max().y; }
    float ContentBottom() const { return content->Rect().y; }
};

TEST_F(Scroll, ADragMovesTheContentByItsLengthWithinTheBounds) {
    struct Case {
        const char* name;
        float contentHeight, startOffset, drag, offset;
    };
    // 2000 tall in an 800 tall viewport: 1200 to scroll.
    const Case cases[] = {
        {"up the list", 2000, 0, 300, 300},    {"back down", 2000, 500, -200, 300},
        {"past the top", 2000, 100, -400, 0},  {"past the bottom", 2000, 1000, 700, 1200},
        {"short content, up", 500, 0, 300, 0}, {"short content, down", 500, 0, -300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetContentHeight(c.contentHeight);
        view->SetScrollOffset(c.startOffset);
        Drag(Middle() - Vec2(0, c.drag / 2), Vec2(0, c.drag), 10);
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f);
        EXPECT_FALSE(view->IsDragging());
        EXPECT_EQ(view->Velocity(), 0) << "held still before lifting, so no glide";
        // The bounds: the top never below the viewport's top, the bottom
        // never above its bottom unless the content is the shorter.
        EXPECT_GE(ContentTop(), kViewport.Max().y - 0.01f);
        if (c.contentHeight >= kViewport.height) {
            EXPECT_LE(ContentBottom(), kViewport.y + 0.01f);
        }
        if (c.contentHeight < kViewport.height) {
            EXPECT_NEAR(ContentTop(), kViewport.Max().y, 0.01f);
        }
    }
}

TEST_F(Scroll, ContentThatGetsShorterIsBroughtBackWithinTheBounds) {
    struct Case {
        const char* name;
        float newHeight, offset;
    };
    const Case cases[] = {
        {"still longer than the viewport", 1400, 600},
        {"now shorter than the viewport", 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetContentHeight(2000);
        view->SetScrollOffset(view->MaxScrollOffset());
        content->sizeDelta.y = c.newHeight; // keeps its place, now out of bounds
        engine.RunFrames(1);
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f);
    }
}

TEST_F(Scroll, APressThatBarelyMovesTapsTheButtonAndADragDoesNot) {
    struct Case {
        const char* name;
        Vec2 move;
        int clicks;
        float offset;
    };
    const Case cases[] = {
        {"a tap", {0, 0}, 1, 0},
        {"a tap that wobbles within the threshold", {6, 10}, 1, 0},
        {"a drag up", {0, 100}, 0, 100},
        {"a drag sideways", {100, 0}, 0, 0},
    };
    Button& button = Item("Button", 100).Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        view->SetScrollOffset(0);
        Drag(Vec2(500, kViewport.Max().y - 200), c.move, 4);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f);
        EXPECT_FALSE(button.IsPressed());
    }
}

TEST_F(Scroll, ASecondFingerDoesNotMoveAListAlreadyDragged) {
    const auto at = [&](Vec2 p) { return canvas->CanvasToScreen(p); };
    engine.input().PressFinger(1, at(Middle()));
    engine.input().PressFinger(2, at(Middle() + Vec2(100, 0)));
    engine.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        engine.input().MoveFinger(1, at(Middle() + Vec2(0, 40.0f * i)));
        engine.RunFrames(1);
        engine.input().MoveFinger(2, at(Middle() + Vec2(100, 30.0f * i)));
        engine.RunFrames(1);
    }
    engine.RunFrames(20);
    EXPECT_NEAR(view->ScrollOffset(), 400, 0.01f) << "the first finger's drag alone";
    engine.input().ReleaseFinger(1);
    engine.input().ReleaseFinger(2);
    engine.RunFrames(2);
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(Scroll, AFlickGlidesOnSlowsDownAndStopsWithinTheBounds) {
    struct Case {
        const char* name;
        float startOffset, flick;
        bool reachesBound;
    };
    const Case cases[] = {
        {"a short flick up", 0, 120, false},
        {"a long flick up", 0, 500, true},
        {"a long flick down", 1100, -500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetScrollOffset(c.startOffset);
        Drag(Middle(), Vec2(0, c.flick), 3, false);
        // Where the finger left it (a frame of the glide has run since).
        const float released = c.startOffset + c.flick;
        ASSERT_NE(view->Velocity(), 0);
        float speed = std::abs(view->Velocity());
        int frames = 0;
        for (; view->Velocity() != 0 && frames < 600; ++frames) {
            engine.RunFrames(1);
            EXPECT_LE(std::abs(view->Velocity()), speed) << "slowing down, never faster";
            speed = std::abs(view->Velocity());
            EXPECT_GE(view->ScrollOffset(), 0);
            EXPECT_LE(view->ScrollOffset(), view->MaxScrollOffset());
        }
        EXPECT_LT(frames, 600) << "the glide ends";
        const float glided = view->ScrollOffset() - released;
        EXPECT_GT(glided * c.flick, 0) << "it glides on the way it was flicked";
        const float bound = c.flick > 0 ? view->MaxScrollOffset() : 0;
        if (c.reachesBound) {
            EXPECT_FLOAT_EQ(view->ScrollOffset(), bound);
        }
        if (!c.reachesBound) {
            EXPECT_LT(std::abs(glided), std::abs(bound - released));
        }
    }
}

TEST_F(Scroll, TheWheelScrollsTheListUnderThePointerWithinTheBounds) {
    GameObject& elsewhere = world().CreateObject("Elsewhere", &canvas->gameObject());
    elsewhere.Add<RectTransform>().PlaceInParent({200, 100, 600, 300});
    elsewhere.Add<Image>();
    struct Case {
        const char* name;
        Vec2 at;
        float startOffset, notches, offset;
    };
    // 150 units a notch; 1200 to scroll.
    const Case cases[] = {
        {"towards the player: down the list", Middle(), 500, -1, 650},
        {"away: back up", Middle(), 500, 2, 200},
        {"a smooth wheel's fraction", Middle(), 500, 0.5f, 425},
        {"past the top", Middle(), 100, 3, 0},
        {"past the bottom", Middle(), 1100, -2, 1200},
        {"over something else", Vec2(500, 250), 500, -1, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetScrollOffset(c.startOffset);
        engine.input().TurnWheel(canvas->CanvasToScreen(c.at), c.notches);
        engine.RunFrames(1);
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f);
        engine.RunFrames(1);
        EXPECT_NEAR(view->ScrollOffset(), c.offset, 0.01f) << "a turn counts once";
    }
}

TEST_F(Scroll, ContentIsShownAndTappedOnlyInsideTheViewport) {
    GameObject& above = Item("Above", -300);  // wholly above the viewport
    GameObject& across = Item("Across", 700); // across its bottom edge
    GameObject& inside = Item("Inside", 200);
    GameObject& below = Item("Below", 1200); // wholly below it
    GameObject& belowIcon = world().CreateObject("Below Icon", &below);
    belowIcon.Add<RectTransform>().Stretch();
    belowIcon.Add<Image>();
    content->gameObject().Add<Image>(); // the list's own backdrop, as tall as the content
    GameObject& outsideView = world().CreateObject("Outside", &canvas->gameObject());
    outsideView.Add<RectTransform>().PlaceInParent({200, 100, 600, 300}); // not in the list: unclipped
    outsideView.Add<Image>();
    const auto shown = UiTree::GraphicsInDrawOrder(*canvas);
    const auto find = [&](const GameObject& o) {
        return std::find_if(shown.begin(), shown.end(),
                            [&](const UiTree::ShownGraphic& s) { return &s.graphic->gameObject() == &o; });
    };
    EXPECT_EQ(find(above), shown.end());
    EXPECT_EQ(find(below), shown.end());
    EXPECT_EQ(find(belowIcon), shown.end()) << "an item out of view is left out whole";
    ASSERT_NE(find(across), shown.end());
    ASSERT_NE(find(inside), shown.end());
    ASSERT_NE(find(outsideView), shown.end());
    EXPECT_EQ(find(across)->clip, std::optional<UiRect>(kViewport));
    ASSERT_NE(find(content->gameObject()), shown.end());
    EXPECT_EQ(find(content->gameObject())->clip, std::optional<UiRect>(kViewport));
    EXPECT_FALSE(find(outsideView)->clip.has_value());
    EXPECT_FALSE(find(view->gameObject())->clip.has_value()) << "the viewport's own look is not the content";

    // The drawn quads: every quad of the content inside the viewport, in batches that carry its clip.
    UiMesh mesh;
    for (const auto& s : shown) {
        mesh.SetClip(s.clip);
        s.graphic->Populate(mesh);
    }
    EXPECT_EQ(mesh.QuadCount(), 5); // the viewport, the content's backdrop, across, inside, outside
    for (const UiMesh::Batch& b : mesh.Batches())
        if (b.clip) {
            EXPECT_EQ(*b.clip, kViewport);
        }

    // What hangs out of the viewport takes no tap: what is behind it does.
    const auto hit = [&](Vec2 p) -> const GameObject* {
        const Graphic* g = UiTree::HitTest(world(), canvas->CanvasToScreen(p));
        return g ? &g->gameObject() : nullptr;
    };
    const float edge = kViewport.y;
    EXPECT_EQ(hit({500, edge + 20}), &across);
    EXPECT_EQ(hit({500, edge - 20}), nullptr);
    EXPECT_EQ(hit({500, edge - 250}), &outsideView);
    EXPECT_EQ(hit({500, kViewport.Max().y + 150}), nullptr) << "the item above the viewport";

    // Scrolled down the list, the item below comes in and the one inside goes out.
    view->SetScrollOffset(1000);
    const auto scrolled = UiTree::GraphicsInDrawOrder(*canvas);
    const auto has = [&](const GameObject& o) {
        return std::any_of(scrolled.begin(), scrolled.end(),
                           [&](const UiTree::ShownGraphic& s) { return &s.graphic->gameObject() == &o; });
    };
    EXPECT_TRUE(has(below));
    EXPECT_TRUE(has(belowIcon));
    EXPECT_FALSE(has(inside));
}

} // namespace
