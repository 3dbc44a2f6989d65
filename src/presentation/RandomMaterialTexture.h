#pragma once
// Picks a material's texture by index. Only the board's call is here so far.
#include "platform/Behaviour.h"

class RandomMaterialTexture : public Behaviour {
public:
    void SetTexture(int index);
};
