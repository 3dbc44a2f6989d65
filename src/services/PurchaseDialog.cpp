/*
 * Shows the question for a waiting purchase and then its outcome. The question follows the store's
 * pending product, polled in OnFrame, while results arrive through events subscribed in OnStart.
 * The buy and cancel buttons only tell the store; the result panel waits for its answer. Payouts
 * granted during a restore are collected in restored_ and shown together when the restore ends.
 */
#include "services/PurchaseDialog.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"
#include "services/IAPManager.h"

#include <cmath>

namespace {
std::string Text(World& world, const std::string& key) {
    return LocalizationManager::GetLocalizedString(world, key);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    // Skips the call when the object is already in the wanted state.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// One line per payout that gave something.
std::string GivenLines(World& world, const std::vector<PurchaseStore::Payout>& given) {
    std::string granted;
    for (const PurchaseStore::Payout& p : given) {
        // Fractions are cut off towards zero, so a quantity of 2.9 is shown as 2.
        const int whole = static_cast<int>(std::trunc(p.quantity));
        std::string part;
        // The subtype alone picks the text; the payout's type is not looked at. 500 crystals read
        // "+500§".
        if (p.subtype == "Crystals") part = "+" + std::to_string(whole) + "§";
        if (p.subtype == "LevelSkip")
            part =
                LocalizationManager::Format(Text(world, "purchase_granted_skips"), {std::to_string(whole)});
        if (p.subtype == "NoAds") part = Text(world, "purchase_granted_noads");
        if (p.subtype == "PremiumSkin" || p.subtype == "Legendary Skin")
            part = Text(world, "purchase_granted_skin");
        // An unknown subtype leaves the part empty and adds no blank line.
        if (part.empty()) continue;
        // The line break goes before every part but the first, so the text neither starts nor ends
        // with one.
        granted += (granted.empty() ? "" : "\n") + part;
    }
    return granted;
}
} // namespace

void PurchaseDialog::Fields(FieldVisitor& v) {
    v.Field("questionPanel", questionPanel);
    v.Field("questionText", questionText);
    v.Field("buyButton", buyButton);
    v.Field("cancelButton", cancelButton);
    v.Field("resultPanel", resultPanel);
    v.Field("resultText", resultText);
    v.Field("okButton", okButton);
}

void PurchaseDialog::OnStart() {
    PurchaseStore& store = PurchaseStore::Of(world());
    if (buyButton) buyButton->onClick.AddListener([this] { PurchaseStore::Of(world()).Confirm(); }, this);
    if (cancelButton)
        cancelButton->onClick.AddListener([this] { PurchaseStore::Of(world()).Cancel(); }, this);
    // An empty text is how the result panel is hidden.
    if (okButton) okButton->onClick.AddListener([this] { ShowResult(""); }, this);
    // The game's grants say what a product gave; without them (the store on
    // its own) every payout counts.
    if (IAPManager* iap = IAPManager::Of(world()).instance.get())
        iap->onGranted.AddListener(
            [this](const PurchaseStore::Product&, const std::vector<PurchaseStore::Payout>& given) {
                OnGranted(given);
            },
            this);
    else
        store.purchaseCompleted.AddListener([this](const PurchaseStore::Product& p) { OnGranted(p.payouts); },
                                            this);
    store.restoreFinished.AddListener(
        [this] {
            // Shown before the list is cleared, otherwise the restore would seem to have given
            // nothing. Clearing it keeps these payouts out of the next restore's text.
            ShowResult(RestoreText(world(), restored_));
            restored_.clear();
        },
        this);
    store.purchaseFailed.AddListener(
        [this](const PurchaseStore::Product&, PurchaseStore::Failure f) {
            ShowResult(FailureText(world(), f));
        },
        this);
    // Hides both panels, whatever state the scene gave them. A purchase already waiting is picked
    // up by the next OnFrame, as its id differs from the empty one stored here.
    ShowQuestion(nullptr);
    ShowResult("");
}

void PurchaseDialog::OnDestroy() {
    // Detaches from both possible sources of grants, since the manager may have come or gone since
    // OnStart chose one.
    PurchaseStore::Of(world()).purchaseCompleted.RemoveListenersOf(this);
    PurchaseStore::Of(world()).restoreFinished.RemoveListenersOf(this);
    if (IAPManager* iap = IAPManager::Of(world()).instance.get()) iap->onGranted.RemoveListenersOf(this);
    PurchaseStore::Of(world()).purchaseFailed.RemoveListenersOf(this);
    if (buyButton) buyButton->onClick.RemoveListenersOf(this);
    if (cancelButton) cancelButton->onClick.RemoveListenersOf(this);
    if (okButton) okButton->onClick.RemoveListenersOf(this);
}

void PurchaseDialog::OnFrame() {
    const PurchaseStore::Product* pending = PurchaseStore::Of(world()).Pending();
    const std::string id = pending ? pending->id : "";
    // Ids are compared, with an empty one for no purchase, so the panel and its texts are set only
    // when the waiting product changes.
    if (id != pendingShown_) ShowQuestion(pending);
}

void PurchaseDialog::ShowQuestion(const PurchaseStore::Product* pending) {
    // Stored before the early return, so that a purchase that ended is also noted and OnFrame does
    // not call again every frame.
    pendingShown_ = pending ? pending->id : "";
    SetShown(questionPanel, pending != nullptr);
    if (!pending) return;
    // Removes the previous answer, so that it does not stay up beside the new question.
    ShowResult("");
    if (questionText)
        questionText->SetText(LocalizationManager::Format(
            Text(world(), "purchase_question"),
            {Text(world(), pending->titleKey), PurchaseStore::Of(world()).LocalizedPriceText(pending->id)}));
}

void PurchaseDialog::ShowResult(const std::string& text) {
    result_ = text;
    if (resultText) resultText->SetText(text);
    SetShown(resultPanel, !text.empty());
}

void PurchaseDialog::OnGranted(const std::vector<PurchaseStore::Payout>& given) {
    // A restore can report several products in a row, and showing each at once would leave only
    // the last on screen.
    if (PurchaseStore::Of(world()).Restoring())
        restored_.insert(restored_.end(), given.begin(), given.end());
    else
        ShowResult(ResultText(world(), given));
}

std::string PurchaseDialog::ResultText(World& world, const std::vector<PurchaseStore::Payout>& given) {
    const std::string granted = GivenLines(world, given);
    // When no payout has a line to show, the heading stands alone without a trailing line break.
    return Text(world, "purchase_complete") + (granted.empty() ? "" : "\n" + granted);
}

std::string PurchaseDialog::RestoreText(World& world, const std::vector<PurchaseStore::Payout>& given) {
    const std::string granted = GivenLines(world, given);
    // An empty list and a list of unknown subtypes both read as nothing restored.
    return granted.empty() ? Text(world, "purchase_restored_nothing")
                           : Text(world, "purchase_restored") + "\n" + granted;
}

std::string PurchaseDialog::FailureText(World& world, PurchaseStore::Failure failure) {
    switch (failure) {
    case PurchaseStore::Failure::Cancelled:
        return Text(world, "purchase_cancelled");
    case PurchaseStore::Failure::PaymentDeclined:
        return Text(world, "purchase_declined");
    case PurchaseStore::Failure::AlreadyOwned:
        return Text(world, "purchase_owned");
    case PurchaseStore::Failure::Unavailable:
        return Text(world, "purchase_unavailable");
    }
    // Reached only by a value outside the four cases; it gives the function a return on that path
    // too.
    return Text(world, "purchase_unavailable");
}
