#pragma once
// Grants completed purchases by their payouts. What a product gives is data
// of the purchase store's catalogue; the game understands five kinds of
// payout, and names one product itself: "premium", whose crystals are
// granted once per installation. The payouts of a product that is not
// consumable are granted in one commit with the note that they were, so a
// purchase owned but unpaid (the game killed in between) is paid at the next
// start, once.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/services/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "services/PurchaseListener.h"

class IAPManager : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<IAPManager> instance;
    };
    static State& Of(World& world);

    Ref<PurchaseListener> listener;
    Ref<Button> noAdsButton;
    Ref<Button> premiumPackButton;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnPurchaseComplete(const PurchaseStore::Product& product);

    // After each completed (or restored) product: the payouts that gave the
    // player something, which a product reported again may not.
    Event<const PurchaseStore::Product&, const std::vector<PurchaseStore::Payout>&> onGranted;

  private:
    void PayWhatWasBoughtButNotPaid();
    void NotePaid(const std::string& id);
    // False when the payout gave nothing (crystals claimed once, a skin owned).
    bool GrantPayout(const PurchaseStore::Product& product, const PurchaseStore::Payout& payout);
};
