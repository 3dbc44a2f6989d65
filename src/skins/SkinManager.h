#pragma once
// Owner of the skin catalogue and of which skins are shown, and the one
// place that puts the shown skins onto the board, the saws and the sounds.
// This is the part the board needs; unlocking, selection and saving come
// with the store.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "skins/BrickSkinProperties.h"
#include "skins/SawSkinProperties.h"
#include "skins/TrailSkinProperties.h"

#include <vector>

class Material;

class SkinManager : public Behaviour {
  public:
    static inline Ref<SkinManager> instance;

    int activeBrickSkin = -1;
    int activeMeshSkin = 0;
    int lastNonSpecialSkin = 0;
    int premiumSkinIndex = 0;
    int activeSawSkin = 0;
    int activeTrailSkin = -1;
    std::vector<BrickSkinProperties> allBrickSkins;
    // Content sets the first saw, the default one, as "allSawSkins.0.<field>".
    std::vector<SawSkinProperties> allSawSkins{SawSkinProperties{}};
    std::vector<TrailSkinProperties> allTrailSkins;
    BrickSkinProperties defaultBrickSkin;
    TrailSkinProperties defaultTrailSkin;
    TrailSkinProperties premiumTrailSkin;
    std::vector<int> unlockedSawSkins{0};
    Material* brickMaterial = nullptr;

    static void ApplySkins(bool ignoreSpecialRestriction);
    static BrickSkinProperties GetCurrentBrickSkin(bool ignoreSpecialRestriction);
    static SawSkinProperties GetCurrentSawSkin();
    static TrailSkinProperties GetCurrentTrailSkin();

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
};
