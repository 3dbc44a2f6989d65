/*
 * Registers in one call what the screens add to shared tables: the canvas's states, the behaviours
 * by name, the event listeners, and the script actions and dump fields. Little runs at that
 * moment; most entries are callbacks that later work on the canvas or world handed to them. The
 * order of calls counts where the tables keep it, as the dump does for its fields.
 */
#include "screens/ScreensBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "screens/CanvasButton.h"
#include "screens/CanvasFit.h"
#include "screens/Cupbar.h"
#include "screens/FinishStars.h"
#include "screens/FocusNavigator.h"
#include "screens/HintButton.h"
#include "screens/HintScript.h"
#include "screens/HomeScreen.h"
#include "screens/HouseAdvertActions.h"
#include "screens/KeyRemapButton.h"
#include "screens/LevelButton.h"
#include "screens/LevelScreensListener.h"
#include "screens/LevelSelectScreen.h"
#include "screens/QuitConfirm.h"
#include "screens/RateUsScreen.h"
#include "screens/ScreenRegistry.h"
#include "screens/ScriptExtensions.h"
#include "screens/ServiceScreensListener.h"
#include "screens/ServicesScript.h"
#include "screens/SkinScreensListener.h"
#include "screens/SkinsScript.h"
#include "screens/SolutionWatch.h"
#include "screens/SwipeHint.h"
#include "screens/TutorialCanvas.h"
#include "screens/UICanvas.h"
#include "screens/UndoButton.h"
#include "screens/UndoScript.h"
#include "screens/WatchScript.h"
#include "skins/FreeSkinGauge.h"
#include "skins/NineChestsScreen.h"
#include "skins/SkinOfferScreen.h"

namespace {
using UIState = UICanvas::UIState;

// Every screen the canvas shows, one line each: its state, its name in content, what entering it does.
void RegisterScreens() {
    // Entry actions are plain function pointers, so these lambdas cannot capture; what they need
    // comes through the canvas, including its world.
    ScreenRegistry::Add(UIState::Home, "Home", [](UICanvas& c) { c.EnterHome(); });
    ScreenRegistry::Add(UIState::Ingame, "Ingame", [](UICanvas& c) { c.EnterIngame(); });
    ScreenRegistry::Add(UIState::LevelFinished, "LevelFinished", [](UICanvas& c) { c.EnterLevelFinished(); });
    ScreenRegistry::Add(UIState::FreeskinGauge, "FreeskinGauge",
                        [](UICanvas& c) { FreeSkinGauge::Run(c.world()); });
    ScreenRegistry::Add(UIState::StoreScreen, "StoreScreen", [](UICanvas& c) { c.EnterStoreScreen(); });
    ScreenRegistry::Add(UIState::BonusFinishScreen, "BonusFinishScreen",
                        [](UICanvas& c) { c.EnterBonusFinishScreen(); });
    ScreenRegistry::Add(UIState::NineChestsScreen, "NineChestsScreen",
                        [](UICanvas& c) { NineChestsScreen::Enter(c.world()); });
    ScreenRegistry::Add(UIState::SkinOfferScreen, "SkinOfferScreen", [](UICanvas& c) {
        // A false from Enter sends the canvas to Home from within this entry, so SetState has to
        // cope with being called while a state is being entered.
        if (!SkinOfferScreen::Enter(c.world())) c.SetState(UIState::Home);
    });
    ScreenRegistry::Add(UIState::IAPStore, "IAPStore", [](UICanvas& c) { c.EnterIAPStore(); });
    ScreenRegistry::Add(UIState::LevelSelect, "LevelSelect",
                        [](UICanvas& c) { LevelSelectScreen::Enter(c.world()); });
}
} // namespace

void RegisterScreensBehaviours() {
    RegisterScreens();
    // Each type is registered under a string, so renaming a class does not by itself change its
    // registered name.
    BehaviourRegistry::Add<UICanvas>("UICanvas");
    BehaviourRegistry::Add<CanvasButton>("CanvasButton");
    BehaviourRegistry::Add<CanvasFit>("CanvasFit");
    BehaviourRegistry::Add<FinishStars>("FinishStars");
    BehaviourRegistry::Add<FocusNavigator>("FocusNavigator");
    BehaviourRegistry::Add<Cupbar>("Cupbar");
    BehaviourRegistry::Add<HintButton>("HintButton");
    BehaviourRegistry::Add<HomeScreen>("HomeScreen");
    BehaviourRegistry::Add<KeyRemapButton>("KeyRemapButton");
    BehaviourRegistry::Add<HouseAdvertActions>("HouseAdvertActions");
    BehaviourRegistry::Add<LevelButton>("LevelButton");
    BehaviourRegistry::Add<LevelSelectScreen>("LevelSelectScreen");
    BehaviourRegistry::Add<QuitConfirm>("QuitConfirm");
    BehaviourRegistry::Add<RateUsScreen>("RateUsScreen");
    BehaviourRegistry::Add<SolutionWatch>("SolutionWatch");
    BehaviourRegistry::Add<TutorialCanvas>("TutorialCanvas");
    BehaviourRegistry::Add<UndoButton>("UndoButton");
    BehaviourRegistry::Add<SwipeHint>("SwipeHint");
    // LevelScreensListener only stores setups that run as a world makes its states, so this has to
    // come before the first world does.
    LevelScreensListener::Register();
    SkinScreensListener::Register();
    ServiceScreensListener::Register();

    // Whether the game has been asked to close (the quit confirm, or the back key with no screens).
    ScriptExtensions::AddDumpField(
        "quit", [](World&) { return Engine::HasCurrent() && Engine::Current().QuitRequested(); });
    // A key or pad button as the window reports it ("key Tab", "key Tab shift", "key Pad A").
    ScriptExtensions::AddAction("key",
                                {.parse =
                                     [](const std::vector<std::string>& words, std::string& error) {
                                         // Refuses an empty list and a leading shift, so that run
                                         // can take words[0] as the start of a key's name.
                                         if (!words.empty() && words[0] != "shift") return true;
                                         error = "key takes a key's name, and shift when it is held";
                                         return false;
                                     },
                                 .run =
                                     [](World&, const std::vector<std::string>& words) {
                                         // Shift counts only as the last word; anywhere else it
                                         // would become part of the name.
                                         const bool shift = words.size() > 1 && words.back() == "shift";
                                         std::string name = words[0];
                                         // Names with spaces arrive split and are joined again.
                                         // For "Pad A shift", i = 1 appends "A", then 2 + 1 < 3
                                         // fails and shift is left out, giving "Pad A". Without
                                         // shift the loop runs to the last word and gives the same
                                         // name.
                                         for (std::size_t i = 1; i + (shift ? 1 : 0) < words.size(); ++i)
                                             name += " " + words[i];
                                         // Goes in at the engine's input, so the action needs a
                                         // current engine; the world it is handed plays no part.
                                         Engine::Current().input().PressKey({name, shift});
                                     }});
    // The focused control's name (null when the focus is put away).
    ScriptExtensions::AddDumpField("focus", [](World& world) -> nlohmann::json {
        const FocusNavigator* focus = FocusNavigator::Instance(world);
        const Button* b = focus ? focus->Focused() : nullptr;
        // Covers both a world without a navigator and a navigator with nothing focused. The
        // lambda's return type is spelled out because null and a string would not deduce to one
        // type.
        if (!b) return nullptr;
        return b->gameObject().name;
    });
    // After the screens' own fields, as the dump has always listed them: skins, then services.
    SkinsScript::Register();
    // A new script's registration belongs at the end if the existing fields are to keep their
    // order in the dump.
    ServicesScript::Register();
    HintScript::Register();
    UndoScript::Register();
    WatchScript::Register();
}
