#pragma once
// The quads a UI graphic emits for drawing, in canvas units, each with the
// texture it samples and how (a plain image or a distance-field glyph).
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

#include <optional>

#include <string>
#include <vector>

class Material;

struct UiVertex {
    Vec2 position;
    Vec2 uv;
    glm::vec4 color;
};

struct UiQuadBatchKey {
    enum class Kind { Image, Text } kind = Kind::Image;
    std::string texture;                    // image: texture name ("" for white)
    const Material* fontMaterial = nullptr; // text: outline width and colour
    bool operator==(const UiQuadBatchKey&) const = default;
};

class UiMesh {
  public:
    struct Batch {
        UiQuadBatchKey key;
        std::vector<UiVertex> vertices; // four per quad: lower left, lower right, upper right, upper left
        // Drawn only inside this rectangle (canvas space), when set.
        std::optional<UiRect> clip;
    };
    // The clip of the quads added from now on (a scroll view's viewport);
    // quads wholly outside it are dropped.
    void SetClip(const std::optional<UiRect>& clip) { clip_ = clip; }
    // Corners in canvas space (lower left, lower right, upper right, upper
    // left) with their texture coordinates.
    void AddQuad(const UiQuadBatchKey& key, const Vec2 corners[4], const Vec2 uvs[4], const glm::vec4& color);
    const std::vector<Batch>& Batches() const { return batches_; }
    int QuadCount() const;
    void Clear() {
        batches_.clear();
        clip_.reset();
    }

  private:
    std::vector<Batch> batches_;
    std::optional<UiRect> clip_;
};
