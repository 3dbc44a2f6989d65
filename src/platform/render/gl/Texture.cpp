#include "platform/render/gl/Texture.h"

#include "platform/render/gl/GlFeatures.h"

#include <epoxy/gl.h>

Texture::Texture(const Bitmap& image, bool repeat, bool mipmaps) : mipmaps_(mipmaps) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Update(image);
}

Texture::~Texture() {
    glDeleteTextures(1, &id_);
}

namespace {
// One byte a texel as four, white with that alpha: for contexts without texture swizzle (WebGL 2).
Bitmap WhiteWithAlpha(const Bitmap& image) {
    Bitmap rgba{image.width, image.height, std::vector<std::uint8_t>(image.pixels.size() * 4, 255), 4};
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        rgba.pixels[i * 4 + 3] = image.pixels[i];
    return rgba;
}

void Upload(const Bitmap& image, int level) {
    if (image.channels == 1 && !GlFeatures::OfCurrentContext().desktop)
        Upload(WhiteWithAlpha(image), level);
    else if (image.channels == 1)
        glTexImage2D(GL_TEXTURE_2D, level, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
}
} // namespace

void Texture::Update(const Bitmap& image) {
    width_ = image.width;
    height_ = image.height;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.channels == 1 && GlFeatures::OfCurrentContext().desktop) {
        // One byte a texel, read as white with that alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    Upload(image, 0);
    if (!mipmaps_) return;
    // The smaller levels are made here rather than by glGenerateMipmap: a
    // software driver makes them with blit shaders it compiles for the
    // purpose, and keeps them (about a megabyte and a few JIT compiles).
    int level = 0;
    Bitmap smaller;
    for (const Bitmap* above = &image; above->width > 1 || above->height > 1; above = &smaller) {
        smaller = ImageFile::Halved(*above);
        Upload(smaller, ++level);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}
