#pragma once
#include <algorithm>
#include <vector>

// A rectangle of whole pixels from the bottom left, as GL counts them.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Overlaps(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.x + o.width && o.x < x + width && y < o.y + o.height &&
               o.y < y + height;
    }
    PixelRect Intersection(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
    }
    // What of this rectangle lies outside `o`, as up to four rectangles
    // that do not overlap: the rows below and above, then left and right.
    std::vector<PixelRect> Outside(const PixelRect& o) const {
        const PixelRect in = Intersection(o);
        if (in.Empty()) return Empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{*this};
        std::vector<PixelRect> out;
        const auto add = [&](const PixelRect& r) {
            if (!r.Empty()) out.push_back(r);
        };
        add({x, y, width, in.y - y});
        add({x, in.y + in.height, width, y + height - in.y - in.height});
        add({x, in.y, in.x - x, in.height});
        add({in.x + in.width, in.y, x + width - in.x - in.width, in.height});
        return out;
    }
};
