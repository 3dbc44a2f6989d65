/*
 * Reads image files into bitmaps, writes bitmaps as PNG and shrinks them by half for mipmaps. The
 * functions share no state; an empty Bitmap or false reports failure.
 */
#include "platform/render/ImageFile.h"

#include "platform/storage/DataFolderFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

Bitmap ImageFile::Load(const std::string& path) {
    Bitmap image;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, matching Bitmap's default of 4 channels;
    // `channels` receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return Bitmap{};
    // The size is widened before multiplying, so a large picture does not overflow int. The copy
    // lets stb's buffer be freed on the next line.
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

// Encoded in memory and written whole: a screenshot in the data folder (the capture tool's) is never
// written through a link, and a kill leaves the old picture or the new one, not half of it.
bool ImageFile::SavePng(const std::string& path, const Bitmap& image) {
    if (image.Empty()) return false;
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, image.channels, image.pixels.data(),
                               image.width * image.channels) == 0)
        return false;
    std::string error;
    return DataFolderFile::Replace(path, png, error);
}

Bitmap ImageFile::Halved(const Bitmap& image) {
    Bitmap half;
    if (image.Empty()) return half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.channels = image.channels;
    const int n = image.channels;
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height * n);
    // Clamping lets a side of one pixel be read twice; 5 pixels halve to 2, reading columns 0 to
    // 3.
    const auto at = [&](int x, int y, int c) {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return static_cast<int>(image.pixels[(static_cast<std::size_t>(y) * image.width + x) * n + c]);
    };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < n; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 42 gives 11, not 10.
                half.pixels[(static_cast<std::size_t>(y) * half.width + x) * n + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}
