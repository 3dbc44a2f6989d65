/*
 * Pays out completed purchases and keeps a record in Prefs of the paid products that are not
 * consumable. A purchase reaches OnPurchaseComplete either from the listener or from the check in
 * OnStart, which compares the products the store owns with that record. Each payout goes through
 * GrantPayout, and those that gave something are reported by onGranted. One instance per world
 * does this work; a second copy destroys itself before it subscribes.
 */
#include "services/IAPManager.h"

#include "levels/MoneyManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsTransaction.h"
#include "services/ServiceScreenRequests.h"
#include "services/SkinGrants.h"
#include "services/TimedAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {
constexpr const char* kPremium = "premium";
// The products that are not consumable whose payouts were granted: {"products":[ids]}, written in the
// same commit as the payouts. A product the purchase store owns but that is missing here was bought by a
// run killed before it could pay, and is paid at the next start.
constexpr const char* kPaidKey = "paidpurchases";

std::string PaidText(const std::vector<std::string>& ids) {
    return nlohmann::json{{"products", ids}}.dump();
}

// Absent in saves from before the record was kept, and unknowable when damaged: either way whatever
// the purchase store owns counts as paid, so nothing owned then is paid again.
std::vector<std::string> ReadPaid(const World& world) {
    Prefs& prefs = Prefs::Of(world);
    const std::vector<std::string>& owned = PurchaseStore::Of(world).Owned();
    // No record yet: the owned list is written as the record and returned, so the caller finds
    // nothing unpaid. With "premium" owned, the stored list holds just "premium".
    if (!prefs.HasKey(kPaidKey)) {
        prefs.SetString(kPaidKey, PaidText(owned));
        return owned;
    }
    // The last argument turns parse exceptions off; damaged text gives a discarded value, which
    // fails the is_object test below.
    const nlohmann::json j = nlohmann::json::parse(prefs.GetString(kPaidKey), nullptr, false);
    std::vector<std::string> ids;
    if (j.is_object() && j.contains("products") && j["products"].is_array()) {
        for (const auto& id : j["products"])
            if (id.is_string()) ids.push_back(id);
        // One entry that is not a string spoils the whole record: from "premium" and 7 only one id
        // is kept, 1 differs from 2, and the value is replaced. An empty list passes, as 0 equals
        // 0, and means nothing was paid so far.
        if (ids.size() == j["products"].size()) return ids;
    }
    prefs.ReplaceDamagedValue(kPaidKey, "record of paid purchases", PaidText(owned));
    return owned;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string QuantityText(double quantity) {
    char buffer[32];
    // %g writes at most six significant digits and drops trailing zeros: 500.0 becomes "500" and
    // 2.5 stays "2.5". The result is for the log alone.
    std::snprintf(buffer, sizeof buffer, "%g", quantity);
    return buffer;
}

void MakeNonInteractable(const Ref<Button>& button) {
    if (button) button->SetInteractable(false);
}
} // namespace

IAPManager::State& IAPManager::Of(World& world) {
    return world.System<State>();
}

void IAPManager::Fields(FieldVisitor& v) {
    v.Field("listener", listener);
    v.Field("noAdsButton", noAdsButton);
    v.Field("premiumPackButton", premiumPackButton);
}

void IAPManager::OnCreate() {
    State& s = Of(world());
    // Returning before AddListener matters: two subscribed managers would each pay the same
    // purchase.
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = Ref<IAPManager>(this);
    if (listener) {
        // The handler is attached before the listener is enabled, so that a purchase reported upon
        // enabling already has a receiver. The owner argument is what OnDestroy uses to detach it.
        listener->onPurchaseComplete.AddListener(
            [this](const PurchaseStore::Product& p) { OnPurchaseComplete(p); }, this);
        listener->SetEnabled(true);
    }
    world().KeepAcrossLoads(gameObject());
}

void IAPManager::OnStart() {
    State& s = Of(world());
    if (s.instance.get() == this) PayWhatWasBoughtButNotPaid();
}

void IAPManager::PayWhatWasBoughtButNotPaid() {
    PurchaseStore& store = PurchaseStore::Of(world());
    if (!store.IsInitialised()) return;
    const std::vector<std::string> paid = ReadPaid(world());
    store.AdoptOwned(paid);
    // A copy, since OnPurchaseComplete runs payouts and listeners inside the loop, and whatever
    // they do to the store must not disturb the iteration. With A and B owned and only A in the
    // record, just B is paid.
    const std::vector<std::string> owned = store.Owned();
    for (const std::string& id : owned)
        if (!Contains(paid, id))
            if (const PurchaseStore::Product* product = store.FindProduct(id)) {
                Log::Info("purchase of " + id + " was not paid out before the game stopped; paying it now");
                // Copied for the same reason: the pointer leads to the store's own data, while the
                // handler uses the product to its end.
                const PurchaseStore::Product unpaid = *product;
                OnPurchaseComplete(unpaid);
            }
}

void IAPManager::OnDestroy() {
    State& s = Of(world());
    // A duplicate never subscribed and does not hold the slot, so it has nothing to undo.
    if (s.instance.get() != this) return;
    if (listener) listener->onPurchaseComplete.RemoveListenersOf(this);
    s.instance = nullptr;
}

void IAPManager::OnPurchaseComplete(const PurchaseStore::Product& product) {
    const PrefsTransaction together(
        Prefs::Of(world())); // the payouts and the note that they were paid, or none of them
    Log::Info(product.id);
    std::vector<PurchaseStore::Payout> given;
    for (const PurchaseStore::Payout& payout : product.payouts) {
        Log::Info(std::string("Payout: ") + PurchaseStore::TypeName(payout.type) + " " + payout.typeText +
                  " " + QuantityText(payout.quantity));
        // A payout that gave nothing is logged above but left out of the list that listeners
        // receive.
        if (GrantPayout(product, payout)) given.push_back(payout);
    }
    if (product.id == kPremium) {
        MakeNonInteractable(noAdsButton);
        MakeNonInteractable(premiumPackButton);
        // Must follow the payout loop: GrantPayout refuses premium crystals once this key exists,
        // so setting it earlier would withhold them on the first purchase too.
        Prefs::Of(world()).SetInt("premiumgemsclaimed", 1);
    }
    // Consumables stay out of the record, since they may be bought again and again and each
    // purchase pays.
    if (!product.consumable) NotePaid(product.id);
    // Raised while the transaction object is still in scope, after the payouts and the record have
    // been written.
    onGranted.Raise(product, given);
}

void IAPManager::NotePaid(const std::string& id) {
    std::vector<std::string> paid = ReadPaid(world());
    // A restored product is reported again and is listed already. The id can also be present on a
    // first purchase, when ReadPaid has just made the record from the store's owned list.
    if (Contains(paid, id)) return;
    paid.push_back(id);
    Prefs::Of(world()).SetString(kPaidKey, PaidText(paid));
}

bool IAPManager::GrantPayout(const PurchaseStore::Product& product, const PurchaseStore::Payout& payout) {
    using Type = PurchaseStore::Payout::Type;
    if (payout.type == Type::Currency && payout.subtype == "Crystals") {
        // The presence of the key decides, not its value. Crystals of other products are not
        // limited by it.
        if (product.id == kPremium && Prefs::Of(world()).HasKey("premiumgemsclaimed")) return false;
        MoneyManager::AddCrystals(world(), kmath::WholeSaturated(payout.quantity));
        world().System<ServiceScreenRequests>().onCrystalsGranted.Raise();
        return true;
    }
    if (payout.type == Type::Item && payout.subtype == "LevelSkip") {
        TimedAds::SetSkipsCount(world(), kmath::AddSaturated(TimedAds::SkipsCount(world()),
                                                             kmath::WholeSaturated(payout.quantity)));
        return true;
    }
    if (payout.type == Type::Item && payout.subtype == "PremiumSkin") {
        const SkinGrants& skins = world().System<SkinGrants>();
        // The callback is supplied through SkinGrants and may be unset; the short circuit then
        // avoids calling it and reports that nothing was given.
        return skins.unlockPremium && skins.unlockPremium();
    }
    if (payout.type == Type::Item && payout.subtype == "Legendary Skin") {
        const SkinGrants& skins = world().System<SkinGrants>();
        return skins.unlockPurchasedSkin && skins.unlockPurchasedSkin(product.id);
    }
    if (payout.type == Type::Other && payout.subtype == "NoAds") {
        // Read before DisableAds, so that the result tells whether adverts were still on. A second
        // NoAds payout therefore counts as having given nothing.
        const bool hadAds = TimedAds::Of(world()).adsEnabled;
        TimedAds::DisableAds(world());
        MakeNonInteractable(noAdsButton);
        return hadAds;
    }
    // A type and subtype that match no branch grant nothing, so a new kind of payout in the
    // catalogue needs a branch here.
    return false;
}
