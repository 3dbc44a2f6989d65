#include "services/IAPStoreScreen.h"

#include "platform/core/FieldVisitor.h"
#include "platform/services/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "screens/UICanvas.h"

void IAPStoreScreen::Fields(FieldVisitor& v) {
    v.Field("backButton", backButton);
    v.Field("restoreButton", restoreButton);
}

void IAPStoreScreen::OnStart() {
    if (backButton)
        backButton->onClick.AddListener(
            [this] {
                if (UICanvas* canvas = UICanvas::Instance(world()))
                    canvas->SetState(UICanvas::UIState::LastState);
            },
            this);
    if (restoreButton)
        restoreButton->onClick.AddListener([] { PurchaseStore::Instance().RestorePurchases(); }, this);
}

void IAPStoreScreen::OnDestroy() {
    if (backButton) backButton->onClick.RemoveListenersOf(this);
    if (restoreButton) restoreButton->onClick.RemoveListenersOf(this);
}
