#pragma once
// One product of the purchase store on the purchase screen: shows the
// product's price text and starts its purchase on a click. Not interactable
// while the store is not ready, or when the product is owned already.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

class Button;
class Label;

class PurchaseButton : public Behaviour {
  public:
    std::string productId;
    Ref<Button> button;
    Ref<Label> priceText;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

    void Refresh();

  private:
    bool wasAvailable_ = false;
    bool refreshed_ = false;
};
