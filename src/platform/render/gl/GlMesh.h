#pragma once
// A mesh uploaded to the GPU: one vertex buffer in the MeshVertex layout
// and one index buffer.
#include "platform/render/MeshBuilder.h"

#include <memory>

class GlMesh {
  public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;
    // Binds the vertex layout for callers that add per-instance attributes.
    void Bind() const;
    int IndexCount() const { return indexCount_; }
    const Vec3& BoundsMin() const { return boundsMin_; }
    const Vec3& BoundsMax() const { return boundsMax_; }
    // A simpler model that casts the same shadow, drawn for this one's
    // shadow while it moves; the mesh itself when it has none.
    void SetCaster(std::unique_ptr<GlMesh> caster) { caster_ = std::move(caster); }
    const GlMesh& Caster() const { return caster_ ? *caster_ : *this; }

  private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    Vec3 boundsMin_, boundsMax_;
    std::unique_ptr<GlMesh> caster_;
};
