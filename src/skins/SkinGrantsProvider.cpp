/*
 * Connects the services' grants to the skin code. Register adds a setup step that fills a world's
 * SkinGrants with callbacks bound to that world; they unlock through SkinManager, and some then
 * tell the store or the offer screen what was given.
 */
#include "skins/SkinGrantsProvider.h"

#include "platform/core/World.h"
#include "services/SkinGrants.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"
#include "skins/StoreScreen.h"

void SkinGrantsProvider::Register() {
    World::AddSystemSetup<SkinGrants>("skins", [](World& world, SkinGrants& g) {
        g.unlockSpecialOffer = [&world] { UnlockSpecialOffer(world); };
        g.unlockRandomOnPage = [&world] { UnlockRandomOnPage(world); };
        g.unlockMeshSkin = [&world](int index) { UnlockMeshSkin(world, index); };
        g.unlockPremium = [&world] { return UnlockPremium(world); };
        g.unlockPurchasedSkin = [&world](const std::string& productId) {
            return SkinManager::UnlockIAPBrickSkin(world, productId);
        };
    });
}

void SkinGrantsProvider::UnlockSpecialOffer(World& world) {
    const int offered = SkinManager::NextSpecialOfferSkin(world);
    // A negative index means that no offer is set, so nothing is unlocked and the screen is not
    // told.
    if (offered < 0) return;
    SkinManager::UnlockBrickByIndex(world, offered);
    SkinManager::EquipBrickSkin(world, offered, false);
    SkinOfferScreen::OnSpecialOfferSkinUnlocked(world);
}

void SkinGrantsProvider::UnlockRandomOnPage(World& world) {
    StoreScreen::OnNewSkinOpened(world,
                                 SkinManager::UnlockRandomBrickSkin(world, StoreScreen::CurrentPage(world)));
}

void SkinGrantsProvider::UnlockMeshSkin(World& world, int index) {
    SkinManager::UnlockBrickByIndex(world, index);
    StoreScreen::ShowChestScreenStatic(world, index);
}

// Bought again, the premium skin gives nothing new.
bool SkinGrantsProvider::UnlockPremium(World& world) {
    const int premium = SkinManager::PremiumSkinIndex(world);
    // Read before the unlock below, which would otherwise make the skin look owned already; the
    // result is true for a first purchase.
    const bool owned = SkinManager::IsBrickSkinUnlocked(world, premium);
    SkinManager::UnlockBrickByIndex(world, premium);
    return !owned;
}
