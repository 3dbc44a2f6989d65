#include "services/IAPManager.h"

#include "levels/MoneyManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr const char* kPremium = "premium";

int Whole(double quantity) {
    return static_cast<int>(std::trunc(quantity));
}

std::string QuantityText(double quantity) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", quantity);
    return buffer;
}

void MakeNonInteractable(const Ref<Button>& button) {
    if (button) button->SetInteractable(false);
}
} // namespace

void IAPManager::Fields(FieldVisitor& v) {
    v.Field("listener", listener);
    v.Field("noAdsButton", noAdsButton);
    v.Field("premiumPackButton", premiumPackButton);
}

void IAPManager::OnCreate() {
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = Ref<IAPManager>(this);
    if (listener) {
        listener->onPurchaseComplete.AddListener(
            [this](const PurchaseStore::Product& p) { OnPurchaseComplete(p); }, this);
        listener->SetEnabled(true);
    }
    world().KeepAcrossLoads(gameObject());
}

void IAPManager::OnDestroy() {
    if (instance.get() != this) return;
    if (listener) listener->onPurchaseComplete.RemoveListenersOf(this);
    instance = nullptr;
}

void IAPManager::OnPurchaseComplete(const PurchaseStore::Product& product) {
    Log::Info(product.id);
    std::vector<PurchaseStore::Payout> given;
    for (const PurchaseStore::Payout& payout : product.payouts) {
        Log::Info(std::string("Payout: ") + PurchaseStore::TypeName(payout.type) + " " + payout.typeText +
                  " " + QuantityText(payout.quantity));
        if (GrantPayout(product, payout)) given.push_back(payout);
    }
    if (product.id == kPremium) {
        MakeNonInteractable(noAdsButton);
        MakeNonInteractable(premiumPackButton);
        Prefs::SetInt("premiumgemsclaimed", 1);
    }
    onGranted.Raise(product, given);
}

bool IAPManager::GrantPayout(const PurchaseStore::Product& product, const PurchaseStore::Payout& payout) {
    using Type = PurchaseStore::Payout::Type;
    if (payout.type == Type::Currency && payout.subtype == "Crystals") {
        if (product.id == kPremium && Prefs::HasKey("premiumgemsclaimed")) return false;
        MoneyManager::SetCrystals(MoneyManager::Crystals() + Whole(payout.quantity));
        if (UICanvas* canvas = UICanvas::Instance()) canvas->UpdateCrystalsCountText();
        return true;
    }
    if (payout.type == Type::Item && payout.subtype == "LevelSkip") {
        TimedAds::SetSkipsCount(TimedAds::SkipsCount() + Whole(payout.quantity));
        return true;
    }
    if (payout.type == Type::Item && payout.subtype == "PremiumSkin") {
        const bool owned = SkinManager::IsBrickSkinUnlocked(SkinManager::PremiumSkinIndex());
        SkinManager::UnlockBrickByIndex(SkinManager::PremiumSkinIndex());
        return !owned;
    }
    if (payout.type == Type::Item && payout.subtype == "Legendary Skin")
        return SkinManager::UnlockIAPBrickSkin(product.id);
    if (payout.type == Type::Other && payout.subtype == "NoAds") {
        const bool hadAds = TimedAds::adsEnabled;
        TimedAds::DisableAds();
        MakeNonInteractable(noAdsButton);
        return hadAds;
    }
    return false;
}
