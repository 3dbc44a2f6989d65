#pragma once
// A rectangle in canvas units: x, y of the lower left corner (y up).
#include "platform/core/Math.h"

#include <algorithm>

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Whether the two share more than an edge.
    bool Overlaps(const UiRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // What the two share; empty (zero sized) when nothing.
    UiRect Intersection(const UiRect& o) const {
        const Vec2 lo = glm::max(Min(), o.Min()), hi = glm::min(Max(), o.Max());
        return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
    }
    bool operator==(const UiRect&) const = default;
    // The smallest one holding the four points (a quad's corners).
    static UiRect Around(const Vec2 points[4]) {
        Vec2 lo = points[0], hi = points[0];
        for (int i = 1; i < 4; ++i) {
            lo = glm::min(lo, points[i]);
            hi = glm::max(hi, points[i]);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};
