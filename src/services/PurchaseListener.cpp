/*
 * Relays the store's two purchase events to this behaviour's own events, from OnEnable until
 * OnDisable.
 */
#include "services/PurchaseListener.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

void PurchaseListener::OnEnable() {
    PurchaseStore& store = PurchaseStore::Of(world());
    // The guard keeps a store that is already initialised, as on a second enable, from being
    // initialised again.
    if (!store.IsInitialised()) store.Initialise(ContentLibrary::RootOf(world()));
    store.purchaseCompleted.AddListener(
        [this](const PurchaseStore::Product& p) { onPurchaseComplete.Raise(p); }, this);
    store.purchaseFailed.AddListener(
        [this](const PurchaseStore::Product& p, PurchaseStore::Failure f) { onPurchaseFailed.Raise(p, f); },
        this);
}

void PurchaseListener::OnDisable() {
    // Removal goes by the owner pointer passed to AddListener.
    PurchaseStore::Of(world()).purchaseCompleted.RemoveListenersOf(this);
    PurchaseStore::Of(world()).purchaseFailed.RemoveListenersOf(this);
}
