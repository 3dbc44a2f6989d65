#pragma once
// The Classic level select: one `LevelButton` per level, made on the first
// visit and kept, in a grid the player scrolls (a phone screen holds a few
// rows of buttons, the catalogue has a hundred levels). Each visit refreshes
// them, fits the grid to the screen and opens with the first level not yet
// finished in the middle of the list's view.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class ScrollView;

class LevelSelectScreen : public Behaviour {
  public:
    // The one shown, one per world.
    struct State : WorldSystem {
        Ref<LevelSelectScreen> instance;
    };
    static State& Of(World& world);

    Ref<GameObject> levelsContentPanel;
    TemplateRef levelButtonPrefab;
    Ref<GameObject> backButton;
    // Plays the level of the code on the clipboard.
    Ref<GameObject> playCodeButton;
    // The list the panel scrolls in (the panel is its content).
    Ref<ScrollView> levelsScrollView;

    static LevelSelectScreen* Instance(World& world);
    // Entering its state: the list is filled and scrolled to the first open level.
    static void Enter(World& world) {
        if (LevelSelectScreen* levels = Instance(world)) levels->SetUp();
    }
    void SetUp();
    // The first Classic level not yet finished (the last one when all are).
    static int FirstOpenLevel(World& world);
    // The level of a pasted code, behind the home screen; a refused code is
    // said on screen, and the level select stays.
    static bool PlayPastedCode(World& world, const std::string& pasted);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    void MakeButtons(GameObject& panel);
    void LayOut(GameObject& panel);
    void ScrollToFirstOpen(GameObject& panel);
};
