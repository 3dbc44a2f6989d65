/*
 * Drives the game's home scene from a test, by changing the save, the UI state or the input and
 * then running frames so that the effects can be read back. The constructor registers behaviours
 * and sets the screen size before Start loads the scene. The helpers that look up the home screen
 * or the canvas need that scene loaded first.
 */
#include "HomeFixture.h"

#include "app/GameSetup.h"
#include "board/Brick.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

HomeFixture::HomeFixture() {
    RegisterGameBehaviours();
    UiEvents::Reset();
    UsePortraitScreen();
}

void HomeFixture::UsePortraitScreen() {
    engine.screen().width = 540;
    engine.screen().height = 960;
}

void HomeFixture::NewGame() {
    // The screen size is set after the restart, so it holds for the new game. No scene is loaded
    // here.
    fresh.Restart();
    UsePortraitScreen();
}

HomeFixture::~HomeFixture() {
    // This runs before the fixture's members are destroyed, so the world empties while its engine
    // still exists.
    engine.world().Clear();
    UiEvents::Reset();
}

void HomeFixture::Start() {
    LevelSceneBuilder::AddLevelScenes(engine.content());
    const ContentErrors errors = engine.world().LoadSceneNow("Main");
    // A failed assertion returns from Start alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    engine.RunFrames(2 + HomeScreen::kObjectiveDelayFrames);
    ASSERT_NE(HomeScreen::Instance(engine.world()), nullptr);
}

void HomeFixture::Finished(GameMode mode, int levels) {
    prefs().SetInt(std::string("lastFinishedLevel") + LevelManager::ModeName(mode), levels);
}

void HomeFixture::Revisit() {
    UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::Home);
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
}

HomeScreen& HomeFixture::Home() {
    return *HomeScreen::Instance(engine.world());
}

bool HomeFixture::Shown(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}
bool HomeFixture::Shown(const Ref<Label>& label) {
    return label && label->gameObject().ActiveInHierarchy();
}
std::string HomeFixture::Text(const Ref<Label>& label) {
    return label ? label->text : "<no label>";
}

void HomeFixture::Tap(const Ref<GameObject>& object) {
    ASSERT_TRUE(Shown(object)) << "tapping a control that is not shown";
    Button* button = object->Get<Button>();
    ASSERT_NE(button, nullptr);
    // Clicks the button directly with no hit test, so unlike Press it doesn't notice a control
    // lying on top.
    button->Click();
    engine.RunFrames(2);
}

void HomeFixture::Press(const GameObject& object) {
    const RectTransform* rt = object.Get<RectTransform>();
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(rt->GetCanvas(), nullptr);
    Vec2 corners[4];
    rt->CanvasCorners(corners);
    // The mean of the corners is the middle wherever the pivot lies: x of 100, 100, 300 and 300
    // gives 200.
    const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    constexpr int kFinger = 7;
    engine.input().PressFinger(kFinger, rt->GetCanvas()->CanvasToScreen(centre));
    // Frames run between press and release so that the two arrive in separate frames.
    engine.RunFrames(2);
    engine.input().ReleaseFinger(kFinger);
    engine.RunFrames(2);
}

void HomeFixture::Swipe(const Vec2& direction) {
    const Vec2 size(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height));
    // On the 540 x 960 screen this is a 162 pixel drag from (270, 480).
    engine.input().InjectSwipe(direction, std::min(size.x, size.y) * 0.3f, size * 0.5f);
    engine.RunFrames(30);
}
