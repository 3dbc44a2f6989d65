/*
 * Checks the geometry of the built-in models by walking their index lists three at a time and
 * working out face normals and areas from the corner positions. The winding, duplicate-vertex and
 * caster tests take their names from the library's own list, so a model added there is covered
 * without a change here. Bounds and tile colours are spelt out for a few models, and one test
 * drives the builder directly with two quads to pin down when vertices are merged.
 */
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
            // The cross product gives the side the winding faces, and the sum of the three corner
            // normals gives the side the shading faces, even where smooth normals lean apart. A
            // triangle without area gives a dot product of 0 and is not counted.
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(n, a.normal + b.normal + c.normal) < 0) ++against;
        }
        EXPECT_EQ(against, 0) << name << ": faces wound against their normals would be culled";
        for (const MeshVertex& v : mesh->vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
    }
    EXPECT_FALSE(MeshLibrary::Build("no such model"));
}

TEST(MeshLibrary, ModelsFitTheirCells) {
    struct Case {
        const char* name;
        Vec3 min, max;
    };
    // Cells are one unit wide. A brick reaches 0.48 from its centre, so two in neighbouring cells
    // leave a groove of 1 - 2 * 0.48 = 0.04; it stands on y = 0, while the cube, tile and wall are
    // centred on it.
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
        // A normal with y above 0.99 is within about 8 degrees of straight up, which picks out the
        // flat faces. If no vertex matched, both colours would stay zero and the check below would
        // fail.
        if (v.normal.y > 0.99f) top = v.color;
        if (v.normal.y < -0.99f) bottom = v.color;
    }
    EXPECT_NE(top, bottom);
}

} // namespace

TEST(MeshBuilder, PiecesShareTheVerticesOfTheirSeamsOnlyWhenTheyLookAlike) {
    // Two squares side by side: sharing a flat seam, each seam vertex is kept
    // once; folded (other normals) or tinted differently, the seam stays split.
    struct Case {
        const char* what;
        Vec3 secondNormal;
        glm::vec4 secondColor;
        // Two quads bring 4 + 4 = 8 vertices; merging the two on the seam leaves 6.
        std::size_t vertices;
    };
    const Case cases[] = {
        {"flat", {0, 1, 0}, glm::vec4(1.0f), 6},
        {"folded", glm::normalize(Vec3(1, 1, 0)), glm::vec4(1.0f), 8},
        {"tinted", {0, 1, 0}, glm::vec4(1, 0, 0, 1), 8},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        // This quad takes the builder's starting colour, which has to equal the flat case's white
        // for the seam to merge.
        b.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0});
        b.SetColor(c.secondColor);
        b.AddQuad({1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}, c.secondNormal);
        const MeshData m = b.Build();
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
        ASSERT_EQ(m.indices.size(), 12u) << c.what;
        // Every triangle still has its corners where they were.
        float area = 0;
        // Two unit squares have area 2. The folded case changes the normals passed in and not the
        // positions, so the same sum holds there, and an index sent to the wrong vertex would
        // change it.
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            area += 0.5f * glm::length(glm::cross(
                               m.vertices[m.indices[t + 1]].position - m.vertices[m.indices[t]].position,
                               m.vertices[m.indices[t + 2]].position - m.vertices[m.indices[t]].position));
        EXPECT_NEAR(area, 2.0f, 1e-5f) << c.what;
    }
}

TEST(MeshLibrary, NoModelShadesTheSameVertexTwice) {
    for (const std::string& name : MeshLibrary::Names()) {
        const MeshData m = *MeshLibrary::Build(name);
        for (std::size_t i = 0; i < m.vertices.size(); ++i)
            for (std::size_t j = i + 1; j < m.vertices.size(); ++j) {
                const MeshVertex &a = m.vertices[i], &b = m.vertices[j];
                // A difference in any one of the four attributes is reason enough to keep two
                // vertices apart.
                const bool alike = glm::length(a.position - b.position) < 1e-6f &&
                                   glm::length(a.normal - b.normal) < 1e-6f &&
                                   glm::length(a.uv - b.uv) < 1e-6f && glm::length(a.color - b.color) < 1e-6f;
                ASSERT_FALSE(alike) << name << ": vertices " << i << " and " << j;
            }
    }
}

TEST(MeshLibrary, ACasterIsASimplerModelWithinItsModelAndAsLarge) {
    // Inside its model (up to the hundredth of a cell by which the model's
    // own flat facets stray from the curve they stand for, far below the
    // shadows' bias), the caster cannot shadow the model's own lit faces; as
    // large, and no deeper than the rounding, its shadow is the model's to the eye.
    for (const std::string& name : MeshLibrary::Names()) {
        const std::optional<MeshData> caster = MeshLibrary::BuildCaster(name);
        // A model may have no caster of its own; the check on the brick after the loop keeps this
        // test from passing with nothing compared.
        if (!caster) continue;
        const MeshData model = *MeshLibrary::Build(name);
        // Less than half the triangles: a model of 100 needs a caster of 49 or fewer.
        EXPECT_LT(caster->indices.size() * 2, model.indices.size()) << name;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(caster->boundsMin[axis], model.boundsMin[axis], 1e-4f) << name;
            EXPECT_NEAR(caster->boundsMax[axis], model.boundsMax[axis], 1e-4f) << name;
        }
        float farthestOutside = -1e9f;
        for (const MeshVertex& v : caster->vertices) {
            // The largest signed distance to the planes of the model's faces is at most zero
            // inside a convex model and positive outside. In a concave one, a point inside can lie
            // in front of some other face's plane, so this measure suits casters of convex models.
            float outside = -1e9f;
            for (std::size_t t = 0; t < model.indices.size(); t += 3) {
                const Vec3& a = model.vertices[model.indices[t]].position;
                const Vec3 n = glm::normalize(glm::cross(model.vertices[model.indices[t + 1]].position - a,
                                                         model.vertices[model.indices[t + 2]].position - a));
                outside = std::max(outside, glm::dot(v.position - a, n));
            }
            farthestOutside = std::max(farthestOutside, outside);
        }
        EXPECT_LT(farthestOutside, 0.01f) << name << ": the caster pokes out of its model";
        // Every face of the model is near a face of the caster.
        for (const MeshVertex& v : model.vertices) {
            float nearest = 1e9f;
            // Distance is taken to the planes of the caster's faces, not to the faces themselves,
            // so it can come out smaller than the true gap but not larger.
            for (std::size_t t = 0; t < caster->indices.size(); t += 3) {
                const Vec3& a = caster->vertices[caster->indices[t]].position;
                const Vec3 n =
                    glm::normalize(glm::cross(caster->vertices[caster->indices[t + 1]].position - a,
                                              caster->vertices[caster->indices[t + 2]].position - a));
                nearest = std::min(nearest, std::abs(glm::dot(v.position - a, n)));
            }
            ASSERT_LT(nearest, 0.04f) << name << ": the caster leaves out part of its model";
        }
    }
    EXPECT_TRUE(MeshLibrary::BuildCaster("brick"));
    EXPECT_FALSE(MeshLibrary::BuildCaster("no such model"));
}
