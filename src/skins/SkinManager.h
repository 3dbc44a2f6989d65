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

    static inline Ref<SkinManager> instance;
    static inline float freeSkinProgress = 0.5f;
    static inline int nextSpecialOffer = -1;
    static inline bool isPremiumUser = false;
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
    static int BrickSkinsCount();
    static int SawSkinsCount();
    static int TrailSkinsCount();
    static BrickSkinProperties GetBrickSkinByIndex(int index);
    static SawSkinProperties GetSawSkinByIndex(int index);
    static TrailSkinProperties GetTrailSkinByIndex(int index);
    static bool IsBrickSkinUnlocked(int index);
    static bool IsSawSkinUnlocked(int index);
    static bool IsTrailSkinUnlocked(int index);
    static bool IsNewBrick(int index);
    static bool IsNewSaw(int index);
    static bool IsNewTrail(int index);
    static bool NewSkinsAvailable();
    static int ActiveBrickSkin();
    static int ActiveMeshSkin();
    static int ActiveSawSkin();
    static int ActiveTrailSkin();
    static int PremiumSkinIndex();
    static float FreeSkinProgress();
    static int NextSpecialOfferSkin() { return nextSpecialOffer; }

    // ---- Saved state ------------------------------------------------------------
    static void LoadSkins();
    static void SaveSkins();
    static void CheckOrderVersion();

    // ---- Queries of the rules ---------------------------------------------------
    static int NormalLockedSkinsCount();
    static int SpecialLockedSkinsCount();
    static int UnlockedPaletteSkinsCount();
    static int GetStillLockedBrickSkinsByPage(int pageIndex);
    static int GetStillLockedSawSkinsByPage(int pageIndex);
    static int GetStillLockedTrailSkinsByPage(int pageIndex);
    static int GetRandomLockedID(bool special);
    static BrickSkinProperties GetCurrentBrickSkin(bool ignoreSpecialRestriction);
    static SawSkinProperties GetCurrentSawSkin();
    static TrailSkinProperties GetCurrentTrailSkin();
    static std::string GetIAPID(int index);

    // ---- Changes ------------------------------------------------------------------
    static void UnlockBrickByIndex(int index);
    static void UnlockSawByIndex(int index);
    static void UnlockTrailByIndex(int index);
    static int UnlockRandomBrickSkin(int pageIndex);
    static int UnlockRandomSawSkin(int pageIndex);
    static int UnlockRandomTrailSkin(int pageIndex);
    static int UnlockRandomSpecial();
    static int GenerateSpecialOfferID();
    static int TryUnlockFreeSkin();
    // True when the product gave a skin the player did not have.
    static bool UnlockIAPBrickSkin(const std::string& id);
    static void CheckForPremium();
    static void ActivatePremium();
    static void SelectBrickSkin(int index, bool ignoreSpecialRestriction);
    // Wears an unlocked brick skin: as SelectBrickSkin, except that the skin
    // worn already stays worn. Grants and equip controls use it, so that a
    // second grant of the same skin never takes it off again; -1 wears the
    // default skin.
    static void EquipBrickSkin(int index, bool ignoreSpecialRestriction);
    static void SelectSawSkin(int index, bool ignoreSpecialRestriction);
    static void SelectTrailSkin(int index, bool ignoreSpecialRestriction);
    static void ApplySkins(bool ignoreSpecialRestriction);

    // A texture a skin's own behaviour put on the brick material, so that it
    // is not taken for the level's palette at the next skin change.
    static void NoteSkinTexture(const std::string& texture);

    // Back to a first start's statics, for tests and a fresh run.
    static void ResetStatics();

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
    static int SavedIfUnlocked(int unlocked);
    static int AdvanceFreeSkinGauge();
    void PutBrickTexture(const std::string& texture);
};
