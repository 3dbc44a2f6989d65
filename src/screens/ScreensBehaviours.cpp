#include "screens/ScreensBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/engine/Engine.h"
#include "screens/CanvasButton.h"
#include "screens/CanvasFit.h"
#include "screens/Cupbar.h"
#include "screens/FinishStars.h"
#include "screens/HintButton.h"
#include "screens/HintScript.h"
#include "screens/HomeScreen.h"
#include "screens/HouseAdvertActions.h"
#include "screens/LevelButton.h"
#include "screens/LevelScreensListener.h"
#include "screens/LevelSelectScreen.h"
#include "screens/QuitConfirm.h"
#include "screens/RateUsScreen.h"
#include "screens/ScriptExtensions.h"
#include "screens/ServiceScreensListener.h"
#include "screens/ServicesScript.h"
#include "screens/SkinScreensListener.h"
#include "screens/SkinsScript.h"
#include "screens/TutorialCanvas.h"
#include "screens/UICanvas.h"

void RegisterScreensBehaviours() {
    BehaviourRegistry::Add<UICanvas>("UICanvas");
    BehaviourRegistry::Add<CanvasButton>("CanvasButton");
    BehaviourRegistry::Add<CanvasFit>("CanvasFit");
    BehaviourRegistry::Add<FinishStars>("FinishStars");
    BehaviourRegistry::Add<Cupbar>("Cupbar");
    BehaviourRegistry::Add<HintButton>("HintButton");
    BehaviourRegistry::Add<HomeScreen>("HomeScreen");
    BehaviourRegistry::Add<HouseAdvertActions>("HouseAdvertActions");
    BehaviourRegistry::Add<LevelButton>("LevelButton");
    BehaviourRegistry::Add<LevelSelectScreen>("LevelSelectScreen");
    BehaviourRegistry::Add<QuitConfirm>("QuitConfirm");
    BehaviourRegistry::Add<RateUsScreen>("RateUsScreen");
    BehaviourRegistry::Add<TutorialCanvas>("TutorialCanvas");
    LevelScreensListener::Register();
    SkinScreensListener::Register();
    ServiceScreensListener::Register();

    // Whether the game has been asked to close (the quit confirm, or the back key with no screens).
    ScriptExtensions::AddDumpField(
        "quit", [](World&) { return Engine::HasCurrent() && Engine::Current().QuitRequested(); });
    // After the screens' own fields, as the dump has always listed them: skins, then services.
    SkinsScript::Register();
    ServicesScript::Register();
    HintScript::Register();
}
