/*
 * Keeps one product's button and price label in step with the PurchaseStore. Each frame compares
 * the product's availability with the value last drawn, and Refresh runs only when they differ or
 * a redraw is due. A click merely starts the purchase; its effect on ownership is seen through
 * that same comparison.
 */
#include "services/PurchaseButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/services/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

void PurchaseButton::Fields(FieldVisitor& v) {
    v.Field("productId", productId);
    v.Field("button", button);
    v.Field("priceText", priceText);
}

void PurchaseButton::OnStart() {
    if (button)
        button->onClick.AddListener([this] { PurchaseStore::Of(world()).InitiatePurchase(productId); }, this);
    Refresh();
}

void PurchaseButton::OnEnable() {
    // Makes the next frame redraw even if availability is unchanged, because the price text may be
    // out of date after a time disabled.
    refreshed_ = false;
}

void PurchaseButton::OnDestroy() {
    if (button) button->onClick.RemoveListenersOf(this);
}

// Ownership changes by purchases made anywhere; the screen keeps up.
void PurchaseButton::OnFrame() {
    if (!refreshed_ || PurchaseStore::Of(world()).IsAvailableToPurchase(productId) != wasAvailable_)
        Refresh();
}

void PurchaseButton::Refresh() {
    const PurchaseStore& store = PurchaseStore::Of(world());
    wasAvailable_ = store.IsAvailableToPurchase(productId);
    refreshed_ = true;
    if (button && !wasAvailable_) button->SetInteractable(false);
    if (button && wasAvailable_) button->SetInteractable(true);
    if (priceText) priceText->SetText(store.IsInitialised() ? store.LocalizedPriceText(productId) : "");
}
