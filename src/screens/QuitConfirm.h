#pragma once
// The small card that asks, on home, whether to leave the game: "stay"
// closes it (and is what the back key presses), "quit" ends the run.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;

class QuitConfirm : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<Button> quitButton;
    Ref<Button> stayButton;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool Shown() const;
    void Quit();
};
