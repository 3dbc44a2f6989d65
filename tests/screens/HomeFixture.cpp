#include "HomeFixture.h"

#include "app/GameSetup.h"
#include "board/Brick.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

HomeFixture::HomeFixture() {
    RegisterGameBehaviours();
    Prefs::OpenInMemory();
    LevelManager::ResetStatics();
    MoneyManager::ResetStatics();
    CouponsManager::ResetStatics();
    SkinManager::ResetStatics();
    TimedAds::ResetStatics();
    LocalAdNetwork::Local().Reset();
    UICanvas::ResetStatics();
    UiEvents::Reset();
    engine.screen().width = 540;
    engine.screen().height = 960;
}

HomeFixture::~HomeFixture() {
    engine.world().Clear();
    LocalAdNetwork::Local().Reset();
    UiEvents::Reset();
    Prefs::Close();
}

void HomeFixture::Start() {
    LevelSceneBuilder::AddLevelScenes(engine.content());
    const ContentErrors errors = engine.world().LoadSceneNow("Main");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    engine.RunFrames(2 + HomeScreen::kObjectiveDelayFrames);
    ASSERT_NE(HomeScreen::Instance(), nullptr);
}

void HomeFixture::Finished(GameMode mode, int levels) {
    Prefs::SetInt(std::string("lastFinishedLevel") + LevelManager::ModeName(mode), levels);
}

void HomeFixture::Revisit() {
    UICanvas::Instance()->SetState(UICanvas::UIState::Home);
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
}

HomeScreen& HomeFixture::Home() const {
    return *HomeScreen::Instance();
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
    button->Click();
    engine.RunFrames(2);
}
