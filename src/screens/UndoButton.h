#pragma once
// The in-level undo control: one counted move back per press, and the same
// from the keyboard (Backspace, Ctrl+Z) or a gamepad's Y. It is shown only in
// the modes that offer undo, and only while a step back is left.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;
struct KeyPress;

class UndoButton : public Behaviour {
  public:
    Ref<Button> button;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Asks for one step back; false when the control is not there or none is left.
    bool Press();
    bool ControlShown() const;
    static UndoButton* Find(const World& world);
    static bool IsUndoKey(const KeyPress& key);

  private:
    void ShowState();
};
