#pragma once
// The game's own first scene, headless, with an in-memory save that a test
// fills before the managers start: what a player sees on the home screen
// and the level select after a given amount of play.
#include "../support/FreshEngine.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "screens/HomeScreen.h"

#include <gtest/gtest.h>

#include <string>

class HomeFixture : public ::testing::Test {
  protected:
    using GameMode = LevelManager::GameMode;
    HomeFixture();
    ~HomeFixture() override;

    // Loads the first scene and runs its start-up (the home screen over the
    // first unfinished level, its objective written).
    void Start();
    // The stored count of finished levels of a mode, as progress saves it.
    void Finished(GameMode mode, int levels);
    // Shows the home screen again, as returning to it does.
    void Revisit();
    HomeScreen& Home();
    static bool Shown(const Ref<GameObject>& object);
    static bool Shown(const Ref<Label>& label);
    static std::string Text(const Ref<Label>& label);
    // Taps the button on that object as the player would (it must be shown).
    void Tap(const Ref<GameObject>& object);
    // A real finger put down and lifted at the middle of the object, so
    // the UI's hit test decides what it presses.
    void Press(const GameObject& object);
    // A finger dragged from the middle of the screen, as a swipe is.
    void Swipe(const Vec2& direction);

    // A new world for the next game of a test, on the same portrait screen.
    void NewGame();

    FreshEngine fresh{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    Engine& engine = fresh.engine();
    // The save every game of the test plays on.
    Prefs& prefs() { return fresh.prefs(); }

  private:
    void UsePortraitScreen();
};
