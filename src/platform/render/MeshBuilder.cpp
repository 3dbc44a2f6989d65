/*
 * Builds a triangle mesh from simple solids. Each shape method appends vertices and indices to one
 * shared mesh in the current colour, so shapes called one after another add up. The methods need
 * not wind their triangles the same way, but their normals must point outwards, because Build
 * turns triangles to match the normals before it merges equal vertices and takes the bounds. Build
 * hands the mesh over, so it comes last.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {
constexpr float kPi = 3.14159265f;

// Planar texture coordinates by the dominant axis of the normal, so that
// textures lie flat on every face of a box-like model.
Vec2 PlanarUv(const Vec3& p, const Vec3& n) {
    // The coordinates come from the position itself, so a model 1 wide around the origin spans 0
    // to 1 and larger ones run past it. Equal components go to y first, then x, so a 45 degree
    // slope between top and side is mapped as a top.
    const Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return Vec2(p.x + 0.5f, p.z + 0.5f);
    if (a.x >= a.z) return Vec2(p.z + 0.5f, p.y + 0.5f);
    return Vec2(p.x + 0.5f, p.y + 0.5f);
}
} // namespace

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void MeshBuilder::SetTransform(const Mat4& transform) {
    transform_ = transform;
    // The inverse transpose keeps normals at right angles to their surface under uneven scale:
    // with x doubled, the slope (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes
    // (0.5, 1, 0), still perpendicular. The transform must be invertible.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

std::uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    data_.vertices.push_back({P(position), N(normal), uv, color_});
    return static_cast<std::uint32_t>(data_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

// The corners go round the face in order, in either direction, and the cut runs from a to c. Each
// call makes its own four vertices, so neighbouring quads can keep different normals and a hard
// edge.
void MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    const std::uint32_t i0 = AddVertex(a, normal, PlanarUv(a, normal));
    const std::uint32_t i1 = AddVertex(b, normal, PlanarUv(b, normal));
    const std::uint32_t i2 = AddVertex(c, normal, PlanarUv(c, normal));
    const std::uint32_t i3 = AddVertex(d, normal, PlanarUv(d, normal));
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void MeshBuilder::Box(const Vec3& lo, const Vec3& hi) {
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    AddQuad(c[0], c[3], c[2], c[1], {0, 0, -1}); // south
    AddQuad(c[5], c[6], c[7], c[4], {0, 0, 1});  // north
    AddQuad(c[4], c[7], c[3], c[0], {-1, 0, 0}); // west
    AddQuad(c[1], c[2], c[6], c[5], {1, 0, 0});  // east
    AddQuad(c[3], c[7], c[6], c[2], {0, 1, 0});  // top
    AddQuad(c[0], c[1], c[5], c[4], {0, -1, 0}); // bottom
}

// Lays a grid over each side of the full box and pulls every point to distance r from an inner box
// that is r smaller all round. Flats, edges and corners come out of this one rule.
void MeshBuilder::RoundedBox(const Vec3& lo, const Vec3& hi, float radius, int segments,
                             const ColorFn& colorFn) {
    const Vec3 half = (hi - lo) * 0.5f;
    const Vec3 center = (hi + lo) * 0.5f;
    // A radius past the smallest half side would turn the inner box inside out: a box of 1 x 1 x
    // 0.2 with radius 0.3 gets 0.1.
    const float r = std::min({radius, half.x, half.y, half.z});
    const Vec3 inner = half - Vec3(r);
    segments = std::max(1, segments);
    // Grid values along one face axis: the flat part is one span, the
    // rounded band is sampled at even angles up to the 45 degree seam with
    // the neighbouring face.
    auto axisValues = [&](float innerHalf) {
        // The tangent turns even steps of angle into places on the flat side. With 2 segments the
        // offsets past the inner half are 0, 0.414 r and r, giving six values per axis; the last
        // lies on the box's edge, where the next side's grid has the same points.
        std::vector<float> v;
        for (int j = segments; j >= 0; --j)
            v.push_back(-innerHalf - r * std::tan(kPi / 4 * j / segments));
        for (int j = 0; j <= segments; ++j)
            v.push_back(innerHalf + r * std::tan(kPi / 4 * j / segments));
        return v;
    };
    const glm::vec4 baseColor = color_;
    // Each face: axis `n` is the normal axis, `u` and `v` span the face.
    struct Face {
        int n, u, v;
        float sign;
    };
    const Face faces[6] = {{1, 0, 2, 1},  {1, 2, 0, -1}, {0, 2, 1, 1},
                           {0, 1, 2, -1}, {2, 1, 0, 1},  {2, 0, 1, -1}};
    for (const Face& f : faces) {
        const std::vector<float> us = axisValues(inner[f.u]);
        const std::vector<float> vs = axisValues(inner[f.v]);
        const std::uint32_t first = static_cast<std::uint32_t>(data_.vertices.size());
        for (float fv : vs) {
            for (float fu : us) {
                Vec3 p(0.0f);
                p[f.n] = f.sign * half[f.n];
                p[f.u] = fu;
                p[f.v] = fv;
                // `p` lies on a box of the full half size; pull it onto the
                // rounded surface around the inner box.
                const Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 dir = p - core;
                const float len = glm::length(dir);
                dir = len > 1e-6f ? dir / len : Vec3(0.0f);
                // With radius 0 the point lies on the inner box and has no direction from it, so
                // the side's own normal stands in.
                if (len <= 1e-6f) dir[f.n] = f.sign;
                const Vec3 pos = core + dir * r + center;
                if (colorFn) color_ = colorFn(pos, dir);
                data_.vertices.push_back({P(pos), N(dir), PlanarUv(pos, dir), color_});
            }
        }
        const std::uint32_t row = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < row; ++i) {
                const std::uint32_t a = first + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
                // The winding follows the face's handedness so that every face points outwards.
                const Vec3 e1 = data_.vertices[b].position - data_.vertices[a].position;
                const Vec3 e2 = data_.vertices[d].position - data_.vertices[a].position;
                const Vec3 outward = data_.vertices[a].normal;
                if (glm::dot(glm::cross(e1, e2), outward) >= 0) {
                    AddTriangle(a, b, c);
                    AddTriangle(a, c, d);
                } else {
                    AddTriangle(a, c, b);
                    AddTriangle(a, d, c);
                }
            }
        }
    }
    // colorFn overwrote the current colour, which later shapes still need.
    color_ = baseColor;
}

void MeshBuilder::ChamferBox(const Vec3& lo, const Vec3& hi, float bevel, const ColorFn& colorFn) {
    const Vec3 half = (hi - lo) * 0.5f, center = (hi + lo) * 0.5f;
    const float b = std::min({bevel, half.x, half.y, half.z});
    const Vec3 inner = half - Vec3(b);
    const glm::vec4 baseColor = color_;
    // Every face of the chamfered box is the set of points whose outward
    // direction has the same sign pattern: the 6 sides (one axis), the 12
    // bevels (two axes) and the 8 corners (three axes).
    auto emit = [&](const std::vector<Vec3>& pts, const Vec3& n) {
        // Fans from the first point, so the points must go round a convex face in order; the
        // direction does not matter, as Build corrects it. One normal for all of them keeps the
        // face flat and its edges sharp.
        std::vector<std::uint32_t> ids;
        for (const Vec3& q : pts) {
            const Vec3 pos = q + center;
            if (colorFn) color_ = colorFn(pos, n);
            data_.vertices.push_back({P(pos), N(n), PlanarUv(pos, n), color_});
            ids.push_back(static_cast<std::uint32_t>(data_.vertices.size() - 1));
        }
        for (std::size_t i = 1; i + 1 < ids.size(); ++i)
            AddTriangle(ids[0], ids[i], ids[i + 1]);
    };
    // Sides: the inner rectangle pushed out by the full half size.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vec3> pts;
            for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                Vec3 p(0.0f);
                p[axis] = sign * half[axis];
                p[u] = c.x * inner[u];
                p[v] = c.y * inner[v];
                pts.push_back(p);
            }
            Vec3 n(0.0f);
            n[axis] = sign;
            emit(pts, n);
        }
    // Bevels along each edge: between side `a` and side `c`, running along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int a = (along + 1) % 3, c = (along + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sc : {-1.0f, 1.0f}) {
                std::vector<Vec3> pts;
                for (float end : {-1.0f, 1.0f})
                    for (int which = 0; which < 2; ++which) {
                        // `which` picks the side the point lies on. With half size 0.5 and bevel
                        // 0.1 the strip runs from (0.5, 0.4) on side a to (0.4, 0.5) on side c.
                        Vec3 p(0.0f);
                        p[along] = end * inner[along];
                        p[a] = sa * (which == 0 ? half[a] : inner[a]);
                        p[c] = sc * (which == 0 ? inner[c] : half[c]);
                        pts.push_back(p);
                    }
                // Order the four points around the quad: (end-, a), (end-, c), (end+, c), (end+, a).
                emit({pts[0], pts[1], pts[3], pts[2]}, glm::normalize([&] {
                         Vec3 n(0.0f);
                         n[a] = sa;
                         n[c] = sc;
                         return n;
                     }()));
            }
    }
    // Corners.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 s(sx, sy, sz);
                std::vector<Vec3> pts;
                for (int axis = 0; axis < 3; ++axis) {
                    // Each of the three points touches one side and is held back by the bevel on
                    // the other two axes.
                    Vec3 p = s * inner;
                    p[axis] = s[axis] * half[axis];
                    pts.push_back(p);
                }
                emit(pts, glm::normalize(s));
            }
    color_ = baseColor;
}

// `base` is the centre of the bottom. Fewer than 3 segments would enclose nothing, so 3 is the
// least.
void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments, bool smoothSides) {
    segments = std::max(3, segments);
    const Vec3 top = base + Vec3(0, height, 0);
    const std::uint32_t topCenter = AddVertex(top, {0, 1, 0}, {0.5f, 0.5f});
    const std::uint32_t bottomCenter = AddVertex(base, {0, -1, 0}, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const Vec3 p0 = base + d0 * radius, p1 = base + d1 * radius;
        const Vec3 q0 = p0 + Vec3(0, height, 0), q1 = p1 + Vec3(0, height, 0);
        const Vec2 uv0(0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f), uv1(0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f);
        // Caps.
        AddTriangle(topCenter, AddVertex(q0, {0, 1, 0}, uv0), AddVertex(q1, {0, 1, 0}, uv1));
        AddTriangle(bottomCenter, AddVertex(p1, {0, -1, 0}, uv1), AddVertex(p0, {0, -1, 0}, uv0));
        // Side.
        const Vec3 flat = glm::normalize(d0 + d1);
        // Smooth sides take the radial direction at each edge, which the next segment repeats, so
        // the shading runs on. Flat ones share the middle direction of their segment, and the
        // differing normals at an edge keep it sharp.
        const Vec3 n0 = smoothSides ? d0 : flat, n1 = smoothSides ? d1 : flat;
        const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        const std::uint32_t a = AddVertex(p0, n0, {u0, 0}), b = AddVertex(p1, n1, {u1, 0});
        const std::uint32_t c = AddVertex(q1, n1, {u1, 1}), d = AddVertex(q0, n0, {u0, 1});
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
}

void MeshBuilder::Pyramid(const Vec3& base, float h, float height) {
    const Vec3 apex = base + Vec3(0, height, 0);
    const Vec3 c[4] = {base + Vec3(-h, 0, -h), base + Vec3(h, 0, -h), base + Vec3(h, 0, h),
                       base + Vec3(-h, 0, h)};
    for (int i = 0; i < 4; ++i) {
        const Vec3& a = c[i];
        const Vec3& b = c[(i + 1) % 4];
        // Points outwards only because c goes round from south-west by way of south-east. On the
        // first side, with h = 0.5 and height 1, the cross product is (0, 0.5, -1): up and south.
        // Reversed corners would give inward normals, and OrientTriangles would follow them. h
        // must not be 0.
        const Vec3 n = glm::normalize(glm::cross(apex - a, b - a));
        const std::uint32_t i0 = AddVertex(a, n, {0, 0}), i1 = AddVertex(apex, n, {0.5f, 1}),
                            i2 = AddVertex(b, n, {1, 0});
        AddTriangle(i0, i1, i2);
    }
    AddQuad(c[0], c[1], c[2], c[3], {0, -1, 0});
}

void MeshBuilder::Torus(const Vec3& center, float R, float rr, int majorSegments, int minorSegments) {
    const std::uint32_t first = static_cast<std::uint32_t>(data_.vertices.size());
    // One extra ring, and one extra point per ring, repeat the first place with texture coordinate
    // 1; sharing the first ones would run the texture backwards over the last strip. Both counts
    // are divisors and must be above 0.
    for (int i = 0; i <= majorSegments; ++i) {
        const float a = 2 * kPi * i / majorSegments;
        const Vec3 ring(std::sin(a), 0, std::cos(a));
        for (int j = 0; j <= minorSegments; ++j) {
            const float b = 2 * kPi * j / minorSegments;
            const Vec3 n = ring * std::cos(b) + Vec3(0, std::sin(b), 0);
            AddVertex(center + ring * R + n * rr, n,
                      {static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(minorSegments + 1);
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) {
            const std::uint32_t a = first + i * row + j, b = a + row, c = b + 1, d = a + 1;
            AddTriangle(a, c, b);
            AddTriangle(a, d, c);
        }
}

void MeshBuilder::Sphere(const Vec3& center, float radius, int segments) {
    // Taken from the count asked for, before it is raised: 16 gives 8 rings, 2 gives 3 rings and 3
    // segments.
    const int rings = std::max(3, segments / 2);
    segments = std::max(3, segments);
    const std::uint32_t first = static_cast<std::uint32_t>(data_.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        // phi runs from the top pole to the bottom one. Each pole is a whole row of points in one
        // place with differing u, and the triangles between two of them have no area.
        const float phi = kPi * j / rings;
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2 * kPi * i / segments;
            const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            AddVertex(center + n * radius, n,
                      {static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = first + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            AddTriangle(a, d, c);
            AddTriangle(a, c, b);
        }
}

// The outline's second coordinate is z. It must be convex, run counterclockwise with x to the
// right and z up, and not repeat a point in a row, since an edge of length 0 has no direction to
// normalise. Fewer than 3 points add nothing.
void MeshBuilder::ExtrudeConvex(const std::vector<Vec2>& outline, float y0, float y1) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    auto at = [&](std::size_t i, float y) { return Vec3(outline[i].x, y, outline[i].y); };
    // Caps as fans: the outline is convex.
    const std::uint32_t topFirst = static_cast<std::uint32_t>(data_.vertices.size());
    for (std::size_t i = 0; i < n; ++i)
        AddVertex(at(i, y1), {0, 1, 0}, {outline[i].x + 0.5f, outline[i].y + 0.5f});
    for (std::size_t i = 1; i + 1 < n; ++i)
        AddTriangle(topFirst, topFirst + static_cast<std::uint32_t>(i + 1),
                    topFirst + static_cast<std::uint32_t>(i));
    const std::uint32_t bottomFirst = static_cast<std::uint32_t>(data_.vertices.size());
    for (std::size_t i = 0; i < n; ++i)
        AddVertex(at(i, y0), {0, -1, 0}, {outline[i].x + 0.5f, outline[i].y + 0.5f});
    for (std::size_t i = 1; i + 1 < n; ++i)
        AddTriangle(bottomFirst, bottomFirst + static_cast<std::uint32_t>(i),
                    bottomFirst + static_cast<std::uint32_t>(i + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        const Vec3 edge = at(k, 0) - at(i, 0);
        // A quarter turn of the edge: (1, 0, 0) along the low-z side gives (0, 0, -1), away from
        // the outline.
        const Vec3 normal = glm::normalize(Vec3(edge.z, 0, -edge.x));
        AddQuad(at(i, y0), at(k, y0), at(k, y1), at(i, y1), normal);
    }
}

void MeshBuilder::OrientTriangles() {
    // Every piece states its normals; a triangle wound against them is
    // turned over, so back-face culling never eats a visible face.
    auto& v = data_.vertices;
    auto& idx = data_.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3& a = v[idx[t]].position;
        const Vec3& b = v[idx[t + 1]].position;
        const Vec3& c = v[idx[t + 2]].position;
        // Corners (0, 0, 0), (1, 0, 0) and (0, 0, 1) give (0, -1, 0); against upward normals the
        // dot product is negative and the last two indices change places. The three normals are
        // summed so that a curved surface is judged by its average direction.
        const Vec3 geometric = glm::cross(b - a, c - a);
        const Vec3 stated = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        if (glm::dot(geometric, stated) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

void MeshBuilder::WeldVertices() {
    // Pieces laid side by side repeat the vertices where they meet (the
    // rounded box's faces at its corners, a cylinder's bands along their
    // rings). One copy of each is drawn the same and shades once instead of
    // two or three times.
    constexpr float kStep = 1e-5f;
    // All twelve values take part, so vertices in one place with different normals, texture
    // coordinates or colours stay apart and hard edges survive.
    const auto key = [&](const MeshVertex& v) {
        const float values[12] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                  v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y,
                                  v.color.r,    v.color.g,    v.color.b,    v.color.a};
        std::array<std::int32_t, 12> k{};
        // Rounding makes both 0.3 and 0.300001 into 30000, while two values either side of a
        // rounding boundary stay apart. The key fits 32 bits for values up to about 21000.
        for (std::size_t i = 0; i < k.size(); ++i)
            k[i] = static_cast<std::int32_t>(std::lround(values[i] / kStep));
        return k;
    };
    std::map<std::array<std::int32_t, 12>, std::uint32_t> kept;
    std::vector<MeshVertex> welded;
    std::vector<std::uint32_t> remap(data_.vertices.size());
    for (std::size_t i = 0; i < data_.vertices.size(); ++i) {
        // The current size is the index a new vertex will get and is ignored for a known one.
        // Vertices A, B, A give remap 0, 1, 0 and two kept.
        const auto [it, added] =
            kept.try_emplace(key(data_.vertices[i]), static_cast<std::uint32_t>(welded.size()));
        if (added) welded.push_back(data_.vertices[i]);
        remap[i] = it->second;
    }
    for (std::uint32_t& index : data_.indices)
        index = remap[index];
    data_.vertices = std::move(welded);
}

// The mesh is moved out rather than copied, so shapes belong before this call; the transform and
// colour are not reset.
MeshData MeshBuilder::Build() {
    OrientTriangles();
    WeldVertices();
    data_.ComputeBounds();
    return std::move(data_);
}
