#pragma once
// Camera framing of the board. Only the board's call is here so far.
#include "platform/Behaviour.h"

class CamFOV : public Behaviour {
public:
    void UpdateFOVArea(Vec2 cornerBounds);
};
