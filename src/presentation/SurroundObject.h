#pragma once
// A decoration around the board: moved clear of larger boards at level
// start, and blown away when the level is won.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Rigidbody;

class SurroundObject : public Behaviour {
  public:
    Ref<Rigidbody> rb;

    static void PushObjects(World& world);
    // Positive distances move decorations away from the board's middle line.
    static void AddZOffset(World& world, float distance);

    void OnCreate() override;

  private:
    void Push();
};
