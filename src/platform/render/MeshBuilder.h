#pragma once
// Geometry made by code: the building blocks the mesh library assembles the
// game's models from (boxes with rounded edges, cylinders, pyramids, tori,
// extruded outlines). Pure CPU data, so it can be built and checked without
// a GPU.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    void ComputeBounds();
};

class MeshBuilder {
  public:
    using ColorFn = std::function<glm::vec4(const Vec3& position, const Vec3& normal)>;

    // Applied to every piece added after it (positions and normals).
    void SetTransform(const Mat4& transform);
    void ResetTransform() { SetTransform(Mat4(1.0f)); }
    void SetColor(const glm::vec4& color) { color_ = color; }

    std::uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Counter-clockwise seen from the side the normal points to.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);

    void Box(const Vec3& min, const Vec3& max);
    // A box whose edges and corners are rounded with `radius`, `segments`
    // steps per quarter circle; `colorFn` may colour vertices by place.
    void RoundedBox(const Vec3& min, const Vec3& max, float radius, int segments,
                    const ColorFn& colorFn = {});
    // A box with its edges cut at 45 degrees (`bevel` wide): reads as rounded
    // from a distance for a tenth of the triangles.
    void ChamferBox(const Vec3& min, const Vec3& max, float bevel, const ColorFn& colorFn = {});
    // Upright (along +y) from `baseCenter`.
    void Cylinder(const Vec3& baseCenter, float radius, float height, int segments, bool smoothSides = true);
    // A square pyramid standing on `baseCenter`.
    void Pyramid(const Vec3& baseCenter, float halfBase, float height);
    // A ring around +y through `center`.
    void Torus(const Vec3& center, float majorRadius, float minorRadius, int majorSegments,
               int minorSegments);
    void Sphere(const Vec3& center, float radius, int segments);
    // A convex outline in the xz plane (x, z pairs, either winding),
    // extruded from y0 up to y1, with flat caps and sides.
    void ExtrudeConvex(const std::vector<Vec2>& outline, float y0, float y1);

    MeshData Build();

  private:
    void OrientTriangles();
    void WeldVertices();
    Vec3 P(const Vec3& p) const { return Vec3(transform_ * glm::vec4(p, 1.0f)); }
    Vec3 N(const Vec3& n) const { return glm::normalize(normalMatrix_ * n); }
    MeshData data_;
    Mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    glm::vec4 color_{1.0f};
};
