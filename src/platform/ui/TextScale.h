#pragma once
// How much larger than designed the interface's texts are drawn: the
// player's text size, 1 as designed. A label grows by it as far as its
// rectangle has room and never shrinks below the size it was designed at, so
// a layout that holds its texts at 1 still holds them larger.
#include "platform/core/WorldSystem.h"

struct TextScale : WorldSystem {
    float factor = 1;
};
