#pragma once
// Decoration around the board. Only the board's call is here so far.
#include "platform/Behaviour.h"

class SurroundObject : public Behaviour {
public:
    static void AddZOffset(float distance);
};
