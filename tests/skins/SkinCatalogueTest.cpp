// The shipped skin catalogue: the pages the store expects, and every picture,
// model, template and product a skin names is there to load.
#include "ShippedCatalogue.h"
#include "app/GameSetup.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/storage/Prefs.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using Type = BrickSkinProperties::SkinType;

// Checks the shipped skin tables against the content on disk, on top of ShippedCatalogue, which
// supplies the engine. One test reads the brick list in blocks of nine, as store pages; the other
// walks the brick, saw and trail lists and passes the names to the helpers here, which look under
// KERF_CONTENT_DIR or build the template in the world. The expecting helpers take a text naming
// the skin, so that a failure inside a loop can be traced to its entry.
class SkinCatalogueTest : public ShippedCatalogue {
  protected:
    static fs::path Texture(const std::string& name) {
        return fs::path(KERF_CONTENT_DIR) / "textures" / (name + ".png");
    }
    // Reads in binary so that no newline translation alters the bytes. A file that cannot be
    // opened gives an empty string, so two missing textures would also count as equal.
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The ASSERT leaves only this helper, not the test: the caller's loop goes on to the next
    // skin.
    void ExpectTemplate(const TemplateRef& t, const std::string& what) {
        ASSERT_FALSE(t.empty()) << what;
        ContentErrors errors;
        GameObject* o = engine.content().BuildTemplate(engine.world(), t.name, nullptr, errors);
        EXPECT_NE(o, nullptr) << what << ": " << ToString(errors);
        // Built only to prove that it can be, so it goes at once and the templates do not pile up
        // in the world.
        if (o) engine.world().DestroyImmediate(*o);
    }
    static void ExpectMesh(const std::string& mesh, const std::string& what) {
        // A name that MeshLibrary builds itself needs no file; only the others are looked for as
        // an .obj.
        if (MeshLibrary::Build(mesh)) return;
        EXPECT_TRUE(MeshLibrary::LoadObj(fs::path(KERF_CONTENT_DIR) / "meshes" / (mesh + ".obj")))
            << what << ": mesh " << mesh;
    }
};

TEST_F(SkinCatalogueTest, TheStoreFindsEveryKindOfPage) {
    const SkinManager& m = *SkinManager::Of(engine.world()).instance;
    ASSERT_GE(m.allBrickSkins.size(), 54u);
    ASSERT_EQ(m.allBrickSkins.size() % 9, 0u) << "only full pages count for random unlocks";
    // Entry p * 9 stands for its whole page: page 3 is judged by entry 27. A multiset, because
    // several pages may start with the same type and the number of them is what is checked.
    std::multiset<Type> firstSlots;
    for (std::size_t p = 0; p < m.allBrickSkins.size() / 9; ++p)
        firstSlots.insert(m.allBrickSkins[p * 9].skinType);
    EXPECT_EQ(m.allBrickSkins[0].skinType, Type::Normal);
    EXPECT_EQ(m.allBrickSkins[9].skinType, Type::Normal);
    for (Type t : {Type::SpecialSkin, Type::SpecialOffer, Type::MeshSkin})
        EXPECT_EQ(firstSlots.count(t), 1u) << static_cast<int>(t);
    EXPECT_EQ(firstSlots.count(Type::Empty), 1u) << "the premium pack's page";
    EXPECT_EQ(SkinManager::GetBrickSkinByIndex(engine.world(), m.premiumSkinIndex).skinType, Type::Premium);
    EXPECT_LT(m.lastNonSpecialSkin, 10);
    EXPECT_NE(SkinManager::GetBrickSkinByIndex(engine.world(), m.lastNonSpecialSkin).skinType,
              Type::SpecialSkin);
    EXPECT_GE(m.allSawSkins.size(), 18u);
    EXPECT_GE(m.allTrailSkins.size(), 18u);
    for (const SkinManager::IAPSkinID& product : m.legendarySkinsIDs)
        EXPECT_EQ(SkinManager::GetBrickSkinByIndex(engine.world(), product.id).skinType, Type::SpecialOffer)
            << product.iapID;
    // With an empty list the loop above would pass without checking a single product.
    EXPECT_FALSE(m.legendarySkinsIDs.empty());
}

TEST_F(SkinCatalogueTest, EverySkinNamesPicturesModelsAndTemplatesThatExist) {
    const SkinManager& m = *SkinManager::Of(engine.world()).instance;
    std::set<std::string> textures;
    for (std::size_t i = 0; i < m.allBrickSkins.size(); ++i) {
        const BrickSkinProperties& s = m.allBrickSkins[i];
        const std::string what = "brick skin " + std::to_string(i);
        // An empty slot only fills up its page, so it is left out before its names are looked up.
        if (s.skinType == Type::Empty) continue;
        for (const std::string& name : {s.texture, s.uiSprite, s.uiLockedSprite})
            EXPECT_TRUE(fs::exists(Texture(name))) << what << ": " << name;
        // Compares file contents, not names: insert reports false when the same bytes came before,
        // even if the picture was saved under a second name.
        EXPECT_TRUE(textures.insert(Bytes(Texture(s.texture))).second) << what << " looks like another";
        EXPECT_NE(s.uiSprite, s.uiLockedSprite) << what;
        if (!s.mesh.empty()) ExpectMesh(s.mesh, what);
        // Other types may carry a mesh or not; for this type it is required.
        if (s.skinType == Type::MeshSkin) {
            EXPECT_FALSE(s.mesh.empty()) << what;
        }
        if (!s.customActions.empty()) ExpectTemplate(s.customActions, what);
    }
    // The defaults are kept outside the lists, so no loop reaches them.
    ExpectMesh(m.defaultBrickSkin.mesh, "default brick skin");
    for (std::size_t i = 0; i < m.allSawSkins.size(); ++i) {
        const SawSkinProperties& s = m.allSawSkins[i];
        const std::string what = "saw skin " + std::to_string(i);
        EXPECT_TRUE(fs::exists(Texture(s.uiSprite))) << what;
        EXPECT_TRUE(fs::exists(Texture(s.uiLockedSprite))) << what;
        ExpectTemplate(s.bigPrefab, what + " big");
        ExpectTemplate(s.smallPrefab, what + " small");
        EXPECT_GT(s.sliceSpeed, 0) << what;
    }
    for (std::size_t i = 0; i < m.allTrailSkins.size(); ++i) {
        const TrailSkinProperties& s = m.allTrailSkins[i];
        EXPECT_TRUE(fs::exists(Texture(s.uiSprite))) << i;
        ExpectTemplate(s.particlesPrefab, "trail skin " + std::to_string(i));
    }
    ExpectTemplate(m.defaultTrailSkin.particlesPrefab, "default trail");
    ExpectTemplate(m.premiumTrailSkin.particlesPrefab, "premium trail");
}

TEST(SkinMeshFileTest, MalformedModelFilesLoadNothing) {
    const fs::path dir = fs::temp_directory_path() / "kerf-obj-test";
    fs::create_directories(dir);
    // Each text is paired with whether it should load. The failing ones are, in order: a face
    // naming vertex 3 of two, a face with two corners, a vertex with two coordinates, a letter
    // where an index belongs, and an empty file.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", true},
        {"v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 4/1/1 3/1/1\n", true},
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", false},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", false},
        {"v 0 0\n", false},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", false},
        {"", false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path file = dir / ("m" + std::to_string(i) + ".obj");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadObj opens it.
        std::ofstream(file) << cases[i].first;
        const auto mesh = MeshLibrary::LoadObj(file);
        EXPECT_EQ(mesh.has_value(), cases[i].second) << cases[i].first;
        // Case 1 is the quad 1, 2, 4, 3: two triangles of three indices make six. The three
        // numbers after its first position are a colour, to which an alpha of 1 is added.
        if (mesh && i == 1) {
            EXPECT_EQ(mesh->indices.size(), 6u) << "a quad is two triangles";
            EXPECT_EQ(mesh->vertices[0].color, glm::vec4(1, 0, 0, 1));
        }
    }
    EXPECT_FALSE(MeshLibrary::LoadObj(dir / "missing.obj"));
    fs::remove_all(dir);
}

} // namespace
