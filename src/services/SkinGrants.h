#pragma once
// How the services hand out skins, which live in the layer above them: the
// skins fill these in as the world makes this system. One left unset grants
// nothing, as in a world without the skins.
#include "platform/core/WorldSystem.h"

#include <functional>
#include <string>

struct SkinGrants : WorldSystem {
    // The rewarded adverts' skins: the special offer's, a random brick of the
    // store's page, and the mesh skin of that index.
    std::function<void()> unlockSpecialOffer;
    std::function<void()> unlockRandomOnPage;
    std::function<void(int index)> unlockMeshSkin;
    // The purchases' skins; each answers whether the purchase gave anything new.
    std::function<bool()> unlockPremium;
    std::function<bool(const std::string& productId)> unlockPurchasedSkin;
};
