#pragma once
// A GL texture made from an RGBA image, mipmapped and repeating unless told.
#include "platform/render/ImageFile.h"

class Texture {
  public:
    explicit Texture(const Bitmap& image, bool repeat = true, bool mipmaps = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind(int unit) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    unsigned Id() const { return id_; }
    // Replaces the pixels (same size or not).
    void Update(const Bitmap& image);

  private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
    bool mipmaps_ = true;
};
