// What must not lie over what on the home screen, at the window sizes a
// player uses: the board's walls clear of the mode panel and the swipe hint
// (which gives way on the deepest boards),
// the settings row clear of the title, the objective and the cup row, and the
// longest title clear of the gear. Rectangles in window pixels.
#include "HomeFixture.h"

#include "../support/Contrast.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextScale.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SettingsButton.h"
#include "screens/Cupbar.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <vector>

namespace {

struct WindowSize {
    int width, height;
    // The Classic level on the board: every mode open and a saw at 25; the
    // first deep boards at 4 to 6, whose front walls reach lowest.
    int level = 25;
};

std::string Name(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_level" +
           std::to_string(info.param.level);
}

UiRect Around(const std::vector<Vec2>& points) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& p : points)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect OnScreen(const RectTransform& rect, const UiRect& canvasRect) {
    const Canvas& canvas = *rect.GetCanvas();
    return Around({canvas.CanvasToScreen(canvasRect.Min()), canvas.CanvasToScreen(canvasRect.Max())});
}

UiRect OnScreen(const GameObject& o) {
    const RectTransform& rect = *o.Get<RectTransform>();
    return OnScreen(rect, rect.CanvasBounds());
}

// Where a label's text is drawn: its size, centred (the labels here are).
UiRect TextOnScreen(const Label& label) {
    const RectTransform& rect = *label.gameObject().Get<RectTransform>();
    const Vec2 centre = rect.CanvasBounds().Center(), size = label.PreferredSize();
    return OnScreen(rect, {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y});
}

class HomeLayoutTest : public HomeFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    HomeLayoutTest() {
        engine.screen().width = GetParam().width;
        engine.screen().height = GetParam().height;
    }
    void SetUp() override {
        Finished(GameMode::Classic, GetParam().level - 1);
        Start();
        engine.RunFrames(10);
    }
    // The walls' boxes seen through the level's camera.
    UiRect BoardWalls() {
        const Camera& camera = *Camera::Main();
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        std::vector<Vec2> points;
        GameObject* walls = engine.world().FindByName("Walls");
        for (GameObject* wall : walls ? walls->Children() : std::vector<GameObject*>{})
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {0.0f, 1.0f})
                    for (float dz : {-0.5f, 0.5f})
                        points.push_back(camera.WorldToScreen(wall->Position() + Vec3(dx, dy, dz), w, h));
        return Around(points);
    }
    Label& LabelSaying(const std::string& text) {
        for (Label* l : Home().gameObject().GetAllInChildren<Label>())
            if (l->text == text) return *l;
        ADD_FAILURE() << "no label " << text;
        return *Home().objectiveText;
    }
};

TEST_P(HomeLayoutTest, TheBoardsWallsStayClearOfTheModePanelAndTheSwipeHint) {
    const UiRect board = BoardWalls();
    ASSERT_GT(board.width, 0) << "no walls seen";
    GameObject& modes = *Home().classicButton->Parent()->Parent();
    ASSERT_EQ(modes.name, "Modes");
    EXPECT_FALSE(board.Overlaps(OnScreen(modes))) << "the mode panel covers the board's front";
    Label& hint = LabelSaying("SWIPE TO PLAY");
    // Where no line fits between the board and the panel, it gives way to the board.
    if (hint.IsActiveAndEnabled())
        EXPECT_FALSE(board.Overlaps(TextOnScreen(hint))) << "the hint covers the front wall";
    else
        EXPECT_NE(GetParam().level, 25) << "the hint is hidden where it fits";
    // Readable over the light sky behind it and over a white floor (the store's demo board).
    for (const Rgba behind : {Rgba{1, 1, 1, 1}, Rgba{0.62f, 0.71f, 0.94f, 1}})
        EXPECT_GE(Contrast(hint.color, behind), 4.5);
    EXPECT_FALSE(board.Overlaps(OnScreen(Home().cupbar->gameObject()))) << "the cup row covers the far wall";
}

TEST_P(HomeLayoutTest, TheSettingsRowAndTheGearStayClearOfTitleObjectiveAndCups) {
    SettingsButton& settings = *UICanvas::Instance(engine.world())->settingsButton;
    settings.gameObject().SetActive(true);
    Label& title = *Home().homeScreenLevelText;
    // The longest title a level has.
    title.SetText(LocalizationManager::GetLocalizedString(engine.world(), "ingame_special"));
    const UiRect covered[] = {TextOnScreen(title), TextOnScreen(*Home().objectiveText),
                              OnScreen(Home().cupbar->gameObject())};
    for (GameObject* control : {&settings.gameObject(), &settings.soundButton->gameObject(),
                                &settings.vibrationButton->gameObject(), &settings.infoButton->gameObject(),
                                &settings.accessButton->gameObject()})
        for (const UiRect& r : covered)
            EXPECT_FALSE(OnScreen(*control).Overlaps(r)) << control->name;
}

// Labels grow with the player's text size as far as their rectangles
// allow, so a rectangle reaching under the icon beside it lets the text
// grow over the icon.
TEST_P(HomeLayoutTest, AtTheLargestTextSizeTheButtonsTextsKeepClearOfTheirIcons) {
    engine.world().System<TextScale>().factor = 1.5f;
    engine.RunFrames(2);
    for (const Ref<GameObject>* button : {&Home().levelSelectButton, &Home().storeButton}) {
        GameObject& b = **button;
        SCOPED_TRACE(b.name);
        const GameObject* icon = b.FindChild("Icon");
        const GameObject* text = b.FindChild("Text");
        ASSERT_TRUE(icon && text);
        EXPECT_FALSE(TextOnScreen(*text->Get<Label>()).Overlaps(OnScreen(*icon)));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeLayoutTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{720, 900},
                                           WindowSize{1280, 720}),
                         Name);
INSTANTIATE_TEST_SUITE_P(DeepBoards, HomeLayoutTest,
                         ::testing::Values(WindowSize{540, 960, 4}, WindowSize{540, 960, 5},
                                           WindowSize{540, 960, 6}, WindowSize{720, 900, 4},
                                           WindowSize{1280, 720, 4}),
                         Name);

} // namespace
