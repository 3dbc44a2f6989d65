#include "platform/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

Bitmap ImageFile::Load(const std::string& path) {
    Bitmap image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return Bitmap{};
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

bool ImageFile::SavePng(const std::string& path, const Bitmap& image) {
    if (image.Empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                          image.width * image.channels) != 0;
}
