#pragma once
// Walls that rise out of the floor. Only the board's call is here so far.
#include "platform/Behaviour.h"

class AnimatedWall : public Behaviour {
public:
    static void ShowWalls();
};
