#pragma once
// A row of the settings panel for one move's (or the press's) own key: it
// shows the key, and when pressed waits for the next key, which becomes the
// action's (a key that always works leaves it as it was). While it waits it is
// the back key's control, so Esc stops the wait before it closes anything.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "screens/KeyBindings.h"

#include <string>

class Label;

class KeyRemapButton : public Behaviour {
  public:
    KeyBindings::Action action = KeyBindings::Action::Up;
    Ref<Label> label;
    std::string textKey;        // "Up: {0}"
    std::string waitingTextKey; // "Press a key for up"

    bool Waiting() const;
    std::string Text() const;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Press();
};
