#pragma once
// A rectangle in canvas units: x, y of the lower left corner (y up).
#include "platform/core/Math.h"

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};
