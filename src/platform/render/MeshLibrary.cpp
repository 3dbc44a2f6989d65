#include "platform/render/MeshLibrary.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {
constexpr float kPi = 3.14159265f;

MeshData Cube() {
    MeshBuilder b;
    b.Box(Vec3(-0.5f), Vec3(0.5f));
    return b.Build();
}

MeshData Sphere() {
    MeshBuilder b;
    b.Sphere(Vec3(0.0f), 0.5f, 24);
    return b.Build();
}

MeshData Quad() {
    MeshBuilder b;
    b.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return b.Build();
}

MeshData Plane() {
    MeshBuilder b;
    b.AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return b.Build();
}

MeshData Brick() {
    MeshBuilder b;
    // A touch of shade towards the base grounds the block without a texture.
    b.RoundedBox(Vec3(-0.48f, 0.0f, -0.48f), Vec3(0.48f, 0.7f, 0.48f), 0.11f, 1,
                 [](const Vec3& p, const Vec3&) {
                     const float t = std::clamp(p.y / 0.7f, 0.0f, 1.0f);
                     const float shade = 0.86f + 0.14f * t;
                     return glm::vec4(shade, shade, shade, 1);
                 });
    return b.Build();
}

// The brick with its rounded edges cut off straight: its outline is within
// a third of the rounding (a thirtieth of a cell) of the brick's, at two
// fifths of the faces, and it lies wholly inside the brick, so the brick
// never shadows itself through it.
MeshData BrickCaster() {
    MeshBuilder b;
    b.ChamferBox(Vec3(-0.48f, 0.0f, -0.48f), Vec3(0.48f, 0.7f, 0.48f), 0.11f);
    return b.Build();
}

MeshData Wall() {
    MeshBuilder b;
    b.ChamferBox(Vec3(-0.5f), Vec3(0.5f), 0.06f, [](const Vec3& p, const Vec3& n) {
        // Lit tops read as the wall's outline seen from above.
        const float shade = n.y > 0.7f ? 1.12f : 0.9f + 0.1f * (p.y + 0.5f);
        return glm::vec4(shade, shade, shade, 1);
    });
    return b.Build();
}

MeshData Tile() {
    MeshBuilder b;
    b.ChamferBox(Vec3(-0.485f, -0.06f, -0.485f), Vec3(0.485f, 0.06f, 0.485f), 0.03f,
                 [](const Vec3& p, const Vec3&) {
                     // The under side is the face a flip reveals: warmer and lighter.
                     return p.y >= 0 ? glm::vec4(1, 1, 1, 1) : glm::vec4(1.12f, 0.98f, 0.78f, 1);
                 });
    return b.Build();
}

MeshData Hole() {
    MeshBuilder b;
    b.SetColor({0.55f, 0.55f, 0.6f, 1});
    b.Box(Vec3(-0.5f, -2.05f, -0.5f), Vec3(0.5f, -2.0f, 0.5f));
    // A thin rim at the floor marks the opening even where no tile is beside it.
    b.SetColor({1.4f, 1.4f, 1.5f, 1});
    const float o = 0.5f, i = 0.44f, y0 = -0.06f, y1 = 0.02f;
    b.Box(Vec3(-o, y0, i), Vec3(o, y1, o));
    b.Box(Vec3(-o, y0, -o), Vec3(o, y1, -i));
    b.Box(Vec3(-o, y0, -i), Vec3(-i, y1, i));
    b.Box(Vec3(i, y0, -i), Vec3(o, y1, i));
    return b.Build();
}

MeshData Spikes() {
    MeshBuilder b;
    b.SetColor({0.6f, 0.6f, 0.65f, 1});
    b.RoundedBox(Vec3(-0.46f, -0.08f, -0.46f), Vec3(0.46f, 0.0f, 0.46f), 0.03f, 2);
    b.SetColor({1, 1, 1, 1});
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            b.Pyramid(Vec3(x * 0.29f, 0.0f, z * 0.29f), 0.11f, 0.46f);
    return b.Build();
}

MeshData Saw() {
    MeshBuilder b;
    // The level camera sees a saw on a west/east side edge on, from above: a
    // thin or light blade vanishes on the white floor. So the blade is thick,
    // its outer edge dark steel (the bar seen from above), its faces a light
    // toothed ring round a dark body with light rivets (seen face on, and
    // turning), and a dark hub with a red cap stands out of both faces.
    const int teeth = 14;
    const float radius = 0.35f, toothHeight = 0.09f, half = 0.08f;
    const auto disc = [](float r, int segments) {
        std::vector<Vec2> outline;
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * i / segments;
            outline.emplace_back(std::sin(a) * r, std::cos(a) * r);
        }
        return outline;
    };
    b.SetColor({1.15f, 1.18f, 1.24f, 1});
    b.ExtrudeConvex(disc(radius, 48), -half, half);
    for (int i = 0; i < teeth; ++i) {
        const float a0 = 2 * kPi * i / teeth, a1 = 2 * kPi * (i + 0.8f) / teeth;
        const float base = radius - 0.03f;
        const Vec2 p0(std::sin(a0) * base, std::cos(a0) * base);
        const Vec2 p1(std::sin(a1) * base, std::cos(a1) * base);
        const Vec2 tip(std::sin(a0) * (radius + toothHeight), std::cos(a0) * (radius + toothHeight));
        b.ExtrudeConvex({p0, tip, p1}, -half, half);
    }
    b.SetColor({0.36f, 0.4f, 0.48f, 1});
    b.ExtrudeConvex(disc(radius - 0.08f, 40), -half - 0.006f, half + 0.006f);
    b.SetColor({1.2f, 1.2f, 1.25f, 1});
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * kPi * i / 3;
        b.Cylinder(Vec3(std::sin(a) * 0.18f, -half - 0.012f, std::cos(a) * 0.18f), 0.035f,
                   2 * (half + 0.012f), 10);
    }
    b.SetColor({0.22f, 0.23f, 0.27f, 1});
    b.Cylinder(Vec3(0, -half - 0.05f, 0), 0.12f, 2 * (half + 0.05f), 20);
    b.SetColor({1.35f, 0.36f, 0.32f, 1});
    b.Cylinder(Vec3(0, -half - 0.065f, 0), 0.055f, 2 * (half + 0.065f), 14);
    MeshData mesh = b.Build();
    const glm::vec4 edge(0.5f, 0.55f, 0.64f, 1);
    for (MeshVertex& v : mesh.vertices)
        if (std::abs(v.normal.y) < 0.5f && glm::length(Vec2(v.position.x, v.position.z)) > radius - 0.04f)
            v.color = edge;
    return mesh;
}

// The cut line a saw stands in: a dark groove along its cell side, flush with
// the tiles' tops, so the side it bars reads even where the blade is edge on.
MeshData SawSlot() {
    MeshBuilder b;
    const auto stadium = [](float halfLength, float halfWidth) {
        std::vector<Vec2> outline;
        const int steps = 8;
        for (int end = 0; end < 2; ++end) {
            const float zc = end == 0 ? halfLength - halfWidth : -(halfLength - halfWidth);
            for (int i = 0; i <= steps; ++i) {
                const float a = kPi * i / steps + (end == 0 ? 0.0f : kPi);
                outline.emplace_back(std::cos(a) * halfWidth, zc + std::sin(a) * halfWidth);
            }
        }
        return outline;
    };
    b.SetColor({0.56f, 0.6f, 0.68f, 1});
    b.ExtrudeConvex(stadium(0.5f, 0.18f), 0.0f, 0.066f);
    b.SetColor({0.16f, 0.18f, 0.23f, 1});
    b.ExtrudeConvex(stadium(0.47f, 0.125f), 0.0f, 0.07f);
    return b.Build();
}

MeshData Door() {
    MeshBuilder b;
    // Rails along z at the top and bottom, bars between them.
    b.RoundedBox(Vec3(-0.07f, 0.32f, -0.48f), Vec3(0.07f, 0.4f, 0.48f), 0.025f, 2);
    b.RoundedBox(Vec3(-0.07f, -0.4f, -0.48f), Vec3(0.07f, -0.32f, 0.48f), 0.025f, 2);
    b.SetTransform(Mat4(1.0f));
    for (int i = 0; i < 5; ++i) {
        const float z = -0.38f + 0.19f * i;
        b.Cylinder(Vec3(0, -0.34f, z), 0.045f, 0.68f, 12);
    }
    return b.Build();
}

MeshData Key() {
    MeshBuilder b;
    // Built lying in the xz plane, then stood up to face -z, and large
    // enough to spot across the board.
    b.SetTransform(glm::scale(Mat4(1.0f), Vec3(1.6f)) * glm::rotate(Mat4(1.0f), -kPi / 2, Vec3(1, 0, 0)));
    b.Torus(Vec3(-0.16f, 0, 0), 0.11f, 0.04f, 24, 10);
    b.RoundedBox(Vec3(-0.06f, -0.035f, -0.035f), Vec3(0.26f, 0.035f, 0.035f), 0.015f, 2);
    b.RoundedBox(Vec3(0.12f, -0.035f, -0.13f), Vec3(0.16f, 0.035f, -0.03f), 0.012f, 2);
    b.RoundedBox(Vec3(0.2f, -0.035f, -0.11f), Vec3(0.25f, 0.035f, -0.03f), 0.012f, 2);
    return b.Build();
}

void ButtonPlate(MeshBuilder& b) {
    b.SetColor({0.72f, 0.72f, 0.75f, 1});
    b.Cylinder(Vec3(0, -0.02f, 0), 0.44f, 0.04f, 40);
    b.SetColor({1, 1, 1, 1});
    b.Cylinder(Vec3(0, 0.0f, 0), 0.38f, 0.07f, 40);
}

MeshData ButtonArrow() {
    MeshBuilder b;
    ButtonPlate(b);
    b.SetColor({1.45f, 1.45f, 1.45f, 1});
    b.ExtrudeConvex({{-0.07f, -0.22f}, {0.07f, -0.22f}, {0.07f, 0.02f}, {-0.07f, 0.02f}}, 0.07f, 0.1f);
    b.ExtrudeConvex({{-0.18f, 0.0f}, {0.18f, 0.0f}, {0.0f, 0.22f}}, 0.07f, 0.1f);
    return b.Build();
}

MeshData ButtonGroup() {
    MeshBuilder b;
    ButtonPlate(b);
    b.SetColor({1.45f, 1.45f, 1.45f, 1});
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + kPi / 2 * i;
        b.Cylinder(Vec3(std::sin(a) * 0.17f, 0.07f, std::cos(a) * 0.17f), 0.07f, 0.035f, 16);
    }
    return b.Build();
}

MeshData Press() {
    MeshBuilder b;
    b.RoundedBox(Vec3(-0.45f, -0.05f, -0.05f), Vec3(0.45f, 0.05f, 0.05f), 0.02f, 2);
    return b.Build();
}

MeshData Coupon() {
    MeshBuilder b;
    b.RoundedBox(Vec3(-0.3f, -0.025f, -0.18f), Vec3(0.3f, 0.025f, 0.18f), 0.04f, 3,
                 [](const Vec3& p, const Vec3&) {
                     // The stub end of the ticket is a lighter band.
                     return p.x > 0.14f ? glm::vec4(1.35f, 1.35f, 1.35f, 1) : glm::vec4(1, 1, 1, 1);
                 });
    b.SetColor({1.5f, 1.5f, 1.5f, 1});
    for (int i = 0; i < 4; ++i)
        b.Box(Vec3(0.1f, 0.025f, -0.13f + 0.075f * i), Vec3(0.125f, 0.035f, -0.09f + 0.075f * i));
    return b.Build();
}

MeshData Crystal() {
    MeshBuilder b;
    // An eight-sided gem: a low crown over a deep pavilion, flat shaded.
    const int sides = 8;
    const float r = 0.32f, crownTop = 0.16f, girdle = 0.05f, tip = -0.38f, table = 0.17f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const Vec3 g0(std::sin(a0) * r, girdle, std::cos(a0) * r),
            g1(std::sin(a1) * r, girdle, std::cos(a1) * r);
        const Vec3 t0(std::sin(a0) * table, crownTop, std::cos(a0) * table);
        const Vec3 t1(std::sin(a1) * table, crownTop, std::cos(a1) * table);
        const Vec3 bottom(0, tip, 0);
        const Vec3 nc = glm::normalize(glm::cross(t0 - g0, g1 - g0));
        b.AddQuad(g0, t0, t1, g1, nc);
        const Vec3 np = glm::normalize(glm::cross(g1 - g0, bottom - g0));
        const std::uint32_t i0 = b.AddVertex(g0, np, {0, 0}), i1 = b.AddVertex(g1, np, {1, 0}),
                            i2 = b.AddVertex(bottom, np, {0.5f, 1});
        b.AddTriangle(i0, i1, i2);
        const std::uint32_t c = b.AddVertex(Vec3(0, crownTop, 0), {0, 1, 0}, {0.5f, 0.5f});
        b.AddTriangle(c, b.AddVertex(t0, {0, 1, 0}, {0, 0}), b.AddVertex(t1, {0, 1, 0}, {1, 0}));
    }
    return b.Build();
}

const std::map<std::string, std::function<MeshData()>>& Makers() {
    static const std::map<std::string, std::function<MeshData()>> makers = {
        {"cube", Cube},
        {"sphere", Sphere},
        {"quad", Quad},
        {"plane", Plane},
        {"brick", Brick},
        {"wall", Wall},
        {"tile", Tile},
        {"hole", Hole},
        {"spikes", Spikes},
        {"saw", Saw},
        {"saw_slot", SawSlot},
        {"door", Door},
        {"key", Key},
        {"button_arrow", ButtonArrow},
        {"button_group", ButtonGroup},
        {"press", Press},
        {"coupon", Coupon},
        {"crystal", Crystal},
    };
    return makers;
}
} // namespace

std::optional<MeshData> MeshLibrary::Build(const std::string& name) {
    auto it = Makers().find(name);
    if (it == Makers().end()) return std::nullopt;
    return it->second();
}

std::optional<MeshData> MeshLibrary::BuildCaster(const std::string& name) {
    if (name == "brick") return BrickCaster();
    return std::nullopt;
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Makers())
        names.push_back(name);
    return names;
}

namespace {

// One "a/b/c" corner of an OBJ face: 1-based indices, negative from the end.
bool ParseCorner(const std::string& text, std::size_t counts[3], int out[3]) {
    std::istringstream in(text);
    std::string part;
    for (int k = 0; k < 3; ++k) {
        out[k] = -1;
        if (!std::getline(in, part, '/')) continue;
        if (part.empty()) continue;
        long v = 0;
        try {
            v = std::stol(part);
        } catch (...) {
            return false;
        }
        const long n = static_cast<long>(counts[k]);
        if (v < 0) v = n + v + 1;
        if (v < 1 || v > n) return false;
        out[k] = static_cast<int>(v - 1);
    }
    return out[0] >= 0;
}

} // namespace

std::optional<MeshData> MeshLibrary::LoadObj(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::vector<Vec3> positions, normals;
    std::vector<glm::vec4> colors;
    std::vector<Vec2> uvs;
    MeshData mesh;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            Vec3 p{0.0f};
            glm::vec4 c{1.0f};
            if (!(ls >> p.x >> p.y >> p.z)) return std::nullopt;
            if (ls >> c.r >> c.g >> c.b) c.a = 1;
            positions.push_back(p);
            colors.push_back(c);
        } else if (tag == "vt") {
            Vec2 t{0.0f};
            if (!(ls >> t.x >> t.y)) return std::nullopt;
            uvs.push_back(t);
        } else if (tag == "vn") {
            Vec3 n{0.0f};
            if (!(ls >> n.x >> n.y >> n.z)) return std::nullopt;
            normals.push_back(n);
        } else if (tag == "f") {
            std::size_t counts[3] = {positions.size(), uvs.size(), normals.size()};
            std::vector<std::uint32_t> corners;
            std::string corner;
            while (ls >> corner) {
                int idx[3];
                if (!ParseCorner(corner, counts, idx)) return std::nullopt;
                MeshVertex v;
                v.position = positions[static_cast<std::size_t>(idx[0])];
                v.color = colors[static_cast<std::size_t>(idx[0])];
                if (idx[1] >= 0) v.uv = uvs[static_cast<std::size_t>(idx[1])];
                if (idx[2] >= 0) v.normal = normals[static_cast<std::size_t>(idx[2])];
                corners.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(v);
            }
            if (corners.size() < 3) return std::nullopt;
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                mesh.indices.push_back(corners[0]);
                mesh.indices.push_back(corners[i]);
                mesh.indices.push_back(corners[i + 1]);
            }
        }
    }
    if (mesh.indices.empty()) return std::nullopt;
    mesh.ComputeBounds();
    return mesh;
}
