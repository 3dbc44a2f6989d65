#pragma once
// The pixels a set of possibly overlapping rectangles covers, handed back as
// rectangles that do not overlap. A full-screen pass limited to the cover
// then works each covered pixel once, however many rectangles lay over it:
// on a board where many bricks move at once their shadow boxes overlap
// several times over.
#include "platform/render/gl/PixelRect.h"

#include <cstdint>
#include <vector>

class ScreenCover {
  public:
    // A screen of `width` x `height` pixels, covered in square tiles of
    // `tile` pixels: a covered tile is worked whole, so the cover may reach
    // up to a tile past a rectangle's edge (never past the screen's).
    ScreenCover(int width, int height, int tile);

    void Add(const PixelRect& rect);
    // Whether any tile `rect` reaches is covered.
    bool Touches(const PixelRect& rect) const;
    // Keeps only the tiles `other` covers too, or only those it does not.
    // Both covers must be of the same screen and tile.
    void KeepShared(const ScreenCover& other);
    void Remove(const ScreenCover& other);
    bool Empty() const;
    // The part of the screen's tiles covered, 0 to 1.
    double Share() const;
    // Rows of covered tiles merged into runs, and runs that repeat on the
    // rows above merged into one rectangle.
    std::vector<PixelRect> Rects() const;

  private:
    int width_, height_, tile_, columns_, rows_;
    std::vector<std::uint8_t> covered_;
};
