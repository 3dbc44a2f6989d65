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
};
