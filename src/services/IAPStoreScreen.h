#pragma once
// The crystal shop's own controls: back to the screen it was opened from,
// and restoring owned purchases. Product buttons and the confirm dialog are
// the purchase store's (PurchaseButton, PurchaseDialog).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;

class IAPStoreScreen : public Behaviour {
  public:
    Ref<Button> backButton;
    Ref<Button> restoreButton;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
};
