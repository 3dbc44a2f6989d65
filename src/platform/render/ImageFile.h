#pragma once
// RGBA images in memory and as PNG files.
#include <cstdint>
#include <string>
#include <vector>

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // rows from the top
    int channels = 4;                 // 4: RGBA; 1: coverage only (white with that alpha)
    bool Empty() const { return width <= 0 || height <= 0; }
};

class ImageFile {
  public:
    // Empty image when the file is missing or unreadable.
    static Bitmap Load(const std::string& path);
    static bool SavePng(const std::string& path, const Bitmap& image);
    // The next mipmap level: half the size (rounded down, at least 1), each
    // pixel the rounded mean of the 2 x 2 block it covers. A side of one pixel
    // stays one (its pixel counted twice); on a longer odd side the last row
    // or column falls away.
    static Bitmap Halved(const Bitmap& image);
};
