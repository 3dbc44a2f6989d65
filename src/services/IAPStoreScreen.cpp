/*
 * Connects the shop's two buttons when the screen starts. Back only raises a request on the
 * world's ServiceScreenRequests, leaving the screen change to its listeners, while restore calls
 * the PurchaseStore directly.
 */
#include "services/IAPStoreScreen.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/services/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "services/ServiceScreenRequests.h"

void IAPStoreScreen::Fields(FieldVisitor& v) {
    v.Field("backButton", backButton);
    v.Field("restoreButton", restoreButton);
}

void IAPStoreScreen::OnStart() {
    if (backButton)
        backButton->onClick.AddListener(
            [this] { world().System<ServiceScreenRequests>().onPurchaseStoreClosed.Raise(); }, this);
    if (restoreButton)
        restoreButton->onClick.AddListener([this] { PurchaseStore::Of(world()).RestorePurchases(); }, this);
}

void IAPStoreScreen::OnDestroy() {
    // The handlers capture this screen, so they must not outlast it on the buttons.
    if (backButton) backButton->onClick.RemoveListenersOf(this);
    if (restoreButton) restoreButton->onClick.RemoveListenersOf(this);
}
