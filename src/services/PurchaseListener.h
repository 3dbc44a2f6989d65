#pragma once
// The purchase store's listener on the scene: while enabled it passes the
// store's completed and failed purchases on to whoever listens here, and it
// makes sure the store has read its catalogue.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/services/PurchaseStore.h"

class PurchaseListener : public Behaviour {
  public:
    Event<const PurchaseStore::Product&> onPurchaseComplete;
    Event<const PurchaseStore::Product&, PurchaseStore::Failure> onPurchaseFailed;

    void OnEnable() override;
    void OnDisable() override;
};
