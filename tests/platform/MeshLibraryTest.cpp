#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshLibrary, EveryModelIsClosedUnderItsNormals) {
    for (const std::string& name : MeshLibrary::Names()) {
        const std::optional<MeshData> mesh = MeshLibrary::Build(name);
        ASSERT_TRUE(mesh) << name;
        ASSERT_FALSE(mesh->indices.empty()) << name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
        int against = 0;
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            ASSERT_LT(mesh->indices[t + 2], mesh->vertices.size()) << name;
            const MeshVertex& a = mesh->vertices[mesh->indices[t]];
            const MeshVertex& b = mesh->vertices[mesh->indices[t + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[t + 2]];
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(n, a.normal + b.normal + c.normal) < 0) ++against;
        }
        EXPECT_EQ(against, 0) << name << ": faces wound against their normals would be culled";
        for (const MeshVertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
    }
    EXPECT_FALSE(MeshLibrary::Build("no such model"));
}

TEST(MeshLibrary, ModelsFitTheirCells) {
    struct Case {
        const char* name;
        Vec3 min, max;
    };
    const Case cases[] = {
        {"cube", Vec3(-0.5f), Vec3(0.5f)},
        {"brick", {-0.48f, 0, -0.48f}, {0.48f, 0.7f, 0.48f}},
        {"tile", {-0.485f, -0.06f, -0.485f}, {0.485f, 0.06f, 0.485f}},
        {"wall", Vec3(-0.5f), Vec3(0.5f)},
    };
    for (const Case& c : cases) {
        const MeshData m = *MeshLibrary::Build(c.name);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.boundsMin[i], c.min[i], 1e-4f) << c.name << " axis " << i;
            EXPECT_NEAR(m.boundsMax[i], c.max[i], 1e-4f) << c.name << " axis " << i;
        }
    }
    // Bricks next to each other keep a groove between them; a hole goes two cells down.
    EXPECT_LT(MeshLibrary::Build("brick")->boundsMax.x, 0.5f);
    EXPECT_LE(MeshLibrary::Build("hole")->boundsMin.y, -2.0f);
}

TEST(MeshLibrary, AFlippedTileShowsItsOtherFace) {
    const MeshData tile = *MeshLibrary::Build("tile");
    glm::vec4 top{0.0f}, bottom{0.0f};
    for (const MeshVertex& v : tile.vertices) {
        if (v.normal.y > 0.99f) top = v.color;
        if (v.normal.y < -0.99f) bottom = v.color;
    }
    EXPECT_NE(top, bottom);
}

} // namespace
