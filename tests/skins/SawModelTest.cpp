// The saws as a player sees them under every saw skin: the models are only
// looks. A collider left on a model would stop bricks or be found by the
// board's neighbour search, a mesh name without a mesh leaves an invisible
// part, and a spin put where the skins' animators pose the blade stops.
#include "ShippedCatalogue.h"
#include "app/GameSetup.h"
#include "board/Saw.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/storage/Prefs.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SawModelTest : public ShippedCatalogue {
  protected:
    // A mesh name may stand for a shape that MeshLibrary builds itself or for an .obj file in the
    // content folder's meshes directory. The built shapes are tried first, and a name that fits
    // neither gives false.
    static bool MeshExists(const std::string& mesh) {
        return MeshLibrary::Build(mesh) ||
               MeshLibrary::LoadObj(fs::path(KERF_CONTENT_DIR) / "meshes" / (mesh + ".obj"));
    }
    // Searches depth first and counts the root itself as a match. It returns the first object with
    // the name, or null if there is none.
    static GameObject* FindNamed(GameObject& root, const std::string& name) {
        if (root.name == name) return &root;
        for (GameObject* c : root.Children())
            if (GameObject* found = FindNamed(*c, name)) return found;
        return nullptr;
    }
};

TEST_F(SawModelTest, EverySkinOnBothSawsIsOnlyLooksAndItsBladeSpins) {
    World& world = engine.world();
    const std::vector<SawSkinProperties>& skins = SkinManager::Of(engine.world()).instance->allSawSkins;
    ASSERT_FALSE(skins.empty());
    for (const char* sawTemplate : {"Saw", "Big Saw"}) {
        for (std::size_t i = 0; i < skins.size(); ++i) {
            SCOPED_TRACE(std::string(sawTemplate) + ", saw skin " + std::to_string(i));
            GameObject* saw = world.Instantiate(sawTemplate, Vec3(0.5f, 0, 0), Quat(1, 0, 0, 0));
            ASSERT_NE(saw, nullptr);
            saw->Get<Saw>()->ApplySkin(skins[i]);
            // Lets the skin change settle: the child count below needs the default model to be
            // gone by then.
            engine.RunFrames(20);

            const std::vector<Collider*> colliders = saw->GetAllInChildren<Collider>(true);
            ASSERT_EQ(colliders.size(), 1u);
            // The one collider belongs to the saw object itself and is a trigger, so it notices
            // bricks without stopping them.
            EXPECT_EQ(&colliders[0]->gameObject(), saw);
            EXPECT_TRUE(colliders[0]->isTrigger);
            Vec3 lo, hi;
            colliders[0]->WorldBounds(lo, hi);
            // Both templates and all skins are held to the same box of 0.2 x 0.6 x 0.6 in world
            // units, so a larger model must not change where the saw cuts.
            EXPECT_NEAR(hi.x - lo.x, 0.2f, 1e-4f);
            EXPECT_NEAR(hi.y - lo.y, 0.6f, 1e-4f);
            EXPECT_NEAR(hi.z - lo.z, 0.6f, 1e-4f);

            GameObject* skinRoot = saw->Get<Saw>()->skinRoot.get();
            ASSERT_NE(skinRoot, nullptr);
            ASSERT_EQ(skinRoot->Children().size(), 1u) << "the skin's model replaces the default one";
            EXPECT_NE(FindNamed(*saw, "Slot"), nullptr) << "the cut line stays under every skin";
            for (MeshFilter* f : saw->GetAllInChildren<MeshFilter>(true))
                EXPECT_TRUE(MeshExists(f->mesh)) << f->gameObject().name << ": mesh " << f->mesh;

            GameObject* spin = FindNamed(*skinRoot, "Spin");
            ASSERT_NE(spin, nullptr);
            const Quat start = spin->localRotation;
            engine.RunFrames(7);
            // For unit quaternions the dot product is the cosine of half the angle between them,
            // so 0.9999 asks for a turn of more than about 1.6 degrees in 7 frames. The absolute
            // value is needed because a quaternion and its negative are the same rotation.
            EXPECT_LT(std::abs(glm::dot(start, spin->localRotation)), 0.9999f) << "the blade stands still";
            // Removed at once, so the next skin's saw does not share the scene with this one.
            world.DestroyImmediate(*saw);
        }
    }
}

} // namespace
