/*
 * Turns names into GL textures on first request and keeps each outcome, failures included, in one
 * map, so a name costs at most one file read and one warning.
 */
#include "platform/render/gl/TextureCache.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"

TextureCache::TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path TextureCache::PathFor(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty() || !ContentLibrary::IsLoadableName(name)) return {};
    std::filesystem::path p = folder / name;
    if (!p.has_extension()) p += ".png";
    return p;
}

const Texture& TextureCache::White() {
    if (!white_) {
        Bitmap white{1, 1, {255, 255, 255, 255}};
        white_ = std::make_unique<Texture>(white, true, false);
    }
    return *white_;
}

const Texture& TextureCache::Get(const std::string& name) {
    if (name.empty()) return White();
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second ? *it->second : White();
    const std::filesystem::path path = PathFor(folder_, name);
    Bitmap image = path.empty() ? Bitmap{} : ImageFile::Load(path.string());
    if (image.Empty()) {
        Log::Warning("Texture \"" + name + "\" not found under " + folder_.string() + "; drawn white");
        // The null entry records the failure: later calls with this name return white from the
        // lookup above.
        textures_.emplace(name, nullptr);
        return White();
    }
    // The map owns the texture through a pointer, so the returned reference stays good when later
    // insertions rehash the map.
    auto& slot = textures_[name];
    slot = std::make_unique<Texture>(image);
    return *slot;
}
