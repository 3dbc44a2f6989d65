#pragma once
// A decoration around the board: moved clear of larger boards at level
// start, and blown away when the level is won.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Rigidbody;

class SurroundObject : public Behaviour {
public:
    Ref<Rigidbody> rb;

    static void PushObjects();
    // Positive distances move decorations away from the board's middle line.
    static void AddZOffset(float distance);

    void OnCreate() override;

private:
    void Push();
};
