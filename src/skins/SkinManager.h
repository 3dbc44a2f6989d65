#pragma once
// Owner of the skin catalogue and of the player's skins: which are unlocked,
// which are still new, which are selected, the free-skin gauge. It is the one
// place that puts the shown skins onto the board, the saws and the sounds.
// The state is read from Prefs when the manager is created and written back
// whenever an unlock, a selection or the gauge changes it (and when the app
// pauses or quits), in the keys and format of the saved state.
#include "board/SawSkinProperties.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "skins/BrickSkinProperties.h"
#include "skins/TrailSkinProperties.h"

#include <string>
#include <vector>

class Material;

class SkinManager : public Behaviour {
  public:
    // A list of skin indices as it is saved: {"ids":[-1,4,12]}.
    struct SkinsInfo {
        std::vector<int> ids;
        std::string ToText() const;
        // False (and `out` untouched) for text that is not such a list.
        static bool FromText(const std::string& text, SkinsInfo& out);
        bool Contains(int id) const;
    };

    // A brick skin sold in the purchase store under a product identifier.
    struct IAPSkinID {
        int id = 0;
        std::string iapID;
        void Fields(FieldVisitor& v) {
            v.Field("id", id);
            v.Field("iapID", iapID);
        }
    };

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<SkinManager> instance;
        float freeSkinProgress = 0.5f;
        int nextSpecialOffer = -1;
        bool isPremiumUser = false;
    };
    static State& Of(World& world);

    // The catalogue order of this build; saved ids of order 0 are converted.
    static constexpr int skinsOrderVersion = 1;

    int activeBrickSkin = -1;
    int activeMeshSkin = 0;
    int lastNonSpecialSkin = 0;
    int premiumSkinIndex = 0;
    int activeSawSkin = 0;
    int activeTrailSkin = -1;
    std::vector<BrickSkinProperties> allBrickSkins;
    std::vector<SawSkinProperties> allSawSkins;
    std::vector<TrailSkinProperties> allTrailSkins;
    BrickSkinProperties defaultBrickSkin;
    TrailSkinProperties defaultTrailSkin;
    TrailSkinProperties premiumTrailSkin;
    SkinsInfo unlockedBrickSkins{{-1}};
    SkinsInfo newBrickSkins;
    SkinsInfo unlockedSawSkins{{0}};
    SkinsInfo newSawSkins;
    SkinsInfo unlockedTrailSkins{{-1}};
    SkinsInfo newTrailSkins;
    Material* brickMaterial = nullptr;
    std::vector<IAPSkinID> legendarySkinsIDs;

    // ---- Catalogue lookups ------------------------------------------------------
    static int BrickSkinsCount(World& world);
    static int SawSkinsCount(World& world);
    static int TrailSkinsCount(World& world);
    static BrickSkinProperties GetBrickSkinByIndex(World& world, int index);
    static SawSkinProperties GetSawSkinByIndex(World& world, int index);
    static TrailSkinProperties GetTrailSkinByIndex(World& world, int index);
    static bool IsBrickSkinUnlocked(World& world, int index);
    static bool IsSawSkinUnlocked(World& world, int index);
    static bool IsTrailSkinUnlocked(World& world, int index);
    static bool IsNewBrick(World& world, int index);
    static bool IsNewSaw(World& world, int index);
    static bool IsNewTrail(World& world, int index);
    static bool NewSkinsAvailable(World& world);
    static int ActiveBrickSkin(World& world);
    static int ActiveMeshSkin(World& world);
    static int ActiveSawSkin(World& world);
    static int ActiveTrailSkin(World& world);
    static int PremiumSkinIndex(World& world);
    static float FreeSkinProgress(World& world);
    static int NextSpecialOfferSkin(World& world) { return Of(world).nextSpecialOffer; }

    // ---- Saved state ------------------------------------------------------------
    static void LoadSkins(World& world);
    static void SaveSkins(World& world);
    static void CheckOrderVersion(World& world);

    // ---- Queries of the rules ---------------------------------------------------
    static int NormalLockedSkinsCount(World& world);
    static int SpecialLockedSkinsCount(World& world);
    static int UnlockedPaletteSkinsCount(World& world);
    static int GetStillLockedBrickSkinsByPage(World& world, int pageIndex);
    static int GetStillLockedSawSkinsByPage(World& world, int pageIndex);
    static int GetStillLockedTrailSkinsByPage(World& world, int pageIndex);
    static int GetRandomLockedID(World& world, bool special);
    static BrickSkinProperties GetCurrentBrickSkin(World& world, bool ignoreSpecialRestriction);
    static SawSkinProperties GetCurrentSawSkin(World& world);
    static TrailSkinProperties GetCurrentTrailSkin(World& world);
    static std::string GetIAPID(World& world, int index);

    // ---- Changes ------------------------------------------------------------------
    static void UnlockBrickByIndex(World& world, int index);
    static void UnlockSawByIndex(World& world, int index);
    static void UnlockTrailByIndex(World& world, int index);
    static int UnlockRandomBrickSkin(World& world, int pageIndex);
    static int UnlockRandomSawSkin(World& world, int pageIndex);
    static int UnlockRandomTrailSkin(World& world, int pageIndex);
    static int UnlockRandomSpecial(World& world);
    static int GenerateSpecialOfferID(World& world);
    static int TryUnlockFreeSkin(World& world);
    // True when the product gave a skin the player did not have.
    static bool UnlockIAPBrickSkin(World& world, const std::string& id);
    static void CheckForPremium(World& world);
    static void ActivatePremium(World& world);
    static void SelectBrickSkin(World& world, int index, bool ignoreSpecialRestriction);
    // Wears an unlocked brick skin: as SelectBrickSkin, except that the skin
    // worn already stays worn. Grants and equip controls use it, so that a
    // second grant of the same skin never takes it off again; -1 wears the
    // default skin.
    static void EquipBrickSkin(World& world, int index, bool ignoreSpecialRestriction);
    static void SelectSawSkin(World& world, int index, bool ignoreSpecialRestriction);
    static void SelectTrailSkin(World& world, int index, bool ignoreSpecialRestriction);
    static void ApplySkins(World& world, bool ignoreSpecialRestriction);

    // A texture a skin's own behaviour put on the brick material, so that it
    // is not taken for the level's palette at the next skin change.
    static void NoteSkinTexture(World& world, const std::string& texture);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause() override;
    void OnQuit() override;

  private:
    void DressBuiltBoard();
    // The catalogue as content names it: objects carrying the records.
    std::vector<Ref<GameObject>> brickSkinObjects_;
    std::vector<Ref<GameObject>> sawSkinObjects_;
    std::vector<Ref<GameObject>> trailSkinObjects_;
    Ref<GameObject> defaultBrickSkinObject_;
    Ref<GameObject> defaultTrailSkinObject_;
    Ref<GameObject> premiumTrailSkinObject_;

    std::string baseTexture_;
    std::string lastSkinTexture_;

    void ReadCatalogue();
    static int SavedIfUnlocked(World& world, int unlocked);
    static int AdvanceFreeSkinGauge(World& world);
    void PutBrickTexture(const std::string& texture);
};
