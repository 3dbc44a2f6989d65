#pragma once
// Textures by the names materials and sprites use: PNG files under
// content/textures (the ".png" may be left out), loaded on first use. A
// name that cannot be loaded gets plain white, reported once.
#include "platform/render/gl/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

class TextureCache {
  public:
    explicit TextureCache(std::filesystem::path folder);
    const Texture& Get(const std::string& name);
    const Texture& White();
    // Where a texture name would be read from; empty when it is not a loadable name.
    static std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& name);

  private:
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unique_ptr<Texture> white_;
};
