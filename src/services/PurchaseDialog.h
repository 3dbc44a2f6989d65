#pragma once
// The purchase store's confirm dialog: while a purchase waits it asks
// "Buy <product> for <price>?" with BUY and CANCEL; afterwards it says what
// happened (what was granted, or that nothing was charged and why) until the
// player taps OK.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/PurchaseStore.h"

#include <string>

class Button;
class Label;

class PurchaseDialog : public Behaviour {
  public:
    Ref<GameObject> questionPanel;
    Ref<Label> questionText;
    Ref<Button> buyButton;
    Ref<Button> cancelButton;
    Ref<GameObject> resultPanel;
    Ref<Label> resultText;
    Ref<Button> okButton;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The text of the last answer, empty while none is shown.
    const std::string& ResultShown() const { return result_; }
    // "Purchase complete" and what the payouts gave.
    static std::string ResultText(World& world, const std::vector<PurchaseStore::Payout>& given);
    // What a restore gave, or that everything was the player's already.
    static std::string RestoreText(World& world, const std::vector<PurchaseStore::Payout>& given);
    static std::string FailureText(World& world, PurchaseStore::Failure failure);

  private:
    void OnGranted(const std::vector<PurchaseStore::Payout>& given);
    void ShowResult(const std::string& text);
    void ShowQuestion(const PurchaseStore::Product* pending);

    std::string pendingShown_;
    std::string result_;
    std::vector<PurchaseStore::Payout> restored_;
};
