#pragma once
// Which level is being played and what happens when it is finished. Only
// the calls the board makes are here so far; the catalogue, progress and
// modes come with the levels subsystem.
#include "platform/Behaviour.h"

class LevelManager : public Behaviour {
public:
    static int CurrentLevel();
    static void FinishCurrent();
};
