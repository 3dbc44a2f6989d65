/*
 * Keeps one byte per screen tile, row by row from the bottom, and marks the tiles that rectangles
 * reach. Add marks tiles, KeepShared and Remove combine two covers tile by tile, and Rects turns
 * the marks back into pixel rectangles cut to the screen. The bytes hold only 0 or 1, which the
 * bitwise and, the search and the count all rely on.
 */
#include "platform/render/gl/ScreenCover.h"

#include <algorithm>

// Rounds the tile counts up so a partial tile at the right or top edge is kept: 100 pixels in
// tiles of 16 give 7 columns, the last 4 pixels wide. The members are initialised in the order
// they are declared, so the sizes must stay declared ahead of the counts made from them.
ScreenCover::ScreenCover(int width, int height, int tile)
    : width_(std::max(0, width)), height_(std::max(0, height)), tile_(std::max(1, tile)),
      columns_((width_ + tile_ - 1) / tile_), rows_((height_ + tile_ - 1) / tile_),
      covered_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void ScreenCover::Add(const PixelRect& rect) {
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width_, rect.x + rect.width), y1 = std::min(height_, rect.y + rect.height);
    if (x0 >= x1 || y0 >= y1) return;
    // The far edge is exclusive, so the last tile is found from the pixel before it: with tiles of
    // 16, pixels 10 up to 32 reach columns 0 and 1, not 2.
    for (int row = y0 / tile_; row <= (y1 - 1) / tile_; ++row)
        for (int column = x0 / tile_; column <= (x1 - 1) / tile_; ++column)
            covered_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                     static_cast<std::size_t>(column)] = 1;
}

// Answers by tile, so it can be true for a rectangle that shares a tile with an added one without
// overlapping it.
bool ScreenCover::Touches(const PixelRect& rect) const {
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width_, rect.x + rect.width), y1 = std::min(height_, rect.y + rect.height);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int row = y0 / tile_; row <= (y1 - 1) / tile_; ++row)
        for (int column = x0 / tile_; column <= (x1 - 1) / tile_; ++column)
            if (covered_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                         static_cast<std::size_t>(column)])
                return true;
    return false;
}

void ScreenCover::KeepShared(const ScreenCover& other) {
    for (std::size_t i = 0; i < covered_.size() && i < other.covered_.size(); ++i)
        covered_[i] &= other.covered_[i];
}

void ScreenCover::Remove(const ScreenCover& other) {
    for (std::size_t i = 0; i < covered_.size() && i < other.covered_.size(); ++i)
        if (other.covered_[i]) covered_[i] = 0;
}

bool ScreenCover::Empty() const {
    return std::find(covered_.begin(), covered_.end(), 1) == covered_.end();
}

double ScreenCover::Share() const {
    // A screen without pixels has no tiles, and this avoids dividing by zero.
    if (covered_.empty()) return 0.0;
    return static_cast<double>(std::count(covered_.begin(), covered_.end(), 1)) /
           static_cast<double>(covered_.size());
}

std::vector<PixelRect> ScreenCover::Rects() const {
    struct Run {
        int first, last; // columns
        int rowStart;
        int rect; // its index in `out`
    };
    std::vector<PixelRect> out;
    std::vector<Run> above, here;
    auto covered = [&](int row, int column) {
        return covered_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                        static_cast<std::size_t>(column)] != 0;
    };
    for (int row = 0; row < rows_; ++row) {
        here.clear();
        for (int column = 0; column < columns_;) {
            if (!covered(row, column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && covered(row, column))
                ++column;
            here.push_back({first, column - 1, row, -1});
        }
        for (Run& run : here) {
            // The same run on the row below grows its rectangle upwards.
            const auto same = std::find_if(above.begin(), above.end(), [&](const Run& a) {
                return a.first == run.first && a.last == run.last;
            });
            // Only a run with the very same first and last column continues a rectangle; one that
            // widens, narrows or shifts starts a new one.
            if (same != above.end()) {
                run.rowStart = same->rowStart;
                run.rect = same->rect;
            } else {
                run.rect = static_cast<int>(out.size());
                out.push_back({});
            }
            // Taken after the push, which may move the vector's storage; for the same reason runs
            // hold an index. With tiles of 16 on a screen 100 wide, columns 5 to 6 over rows 0 and
            // 1 give x 80, width 20 and height 32.
            PixelRect& r = out[static_cast<std::size_t>(run.rect)];
            r.x = run.first * tile_;
            r.y = run.rowStart * tile_;
            r.width = std::min(width_, (run.last + 1) * tile_) - r.x;
            r.height = std::min(height_, (row + 1) * tile_) - r.y;
        }
        // The next row compares with this one alone, so a row with nothing covered ends every
        // rectangle below it.
        std::swap(above, here);
    }
    return out;
}
