#pragma once
// A mark beside a colour: a shape on a board piece that tells it apart
// without its colour, such as the studs of the group button on the bricks it
// moves, or a small key over each door the key opens. The mark is a child
// object, shown while the marks setting is on.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ColourMark : public Behaviour {
  public:
    Ref<GameObject> mark;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void Show();
};
