#pragma once
// The screen state machine. Only the board's call is here so far.
#include "platform/Behaviour.h"

class UICanvas : public Behaviour {
public:
    static void LevelFailed();
};
