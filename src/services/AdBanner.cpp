/*
 * Polls the ad network every frame and switches the banner strip only when the visibility it
 * reports differs from the last one applied.
 */
#include "services/AdBanner.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

void AdBanner::Fields(FieldVisitor& v) {
    v.Field("strip", strip);
    v.Field("text", text);
    v.Field("button", button);
    v.Field("advertTexts", advertTexts);
}

void AdBanner::OnStart() {
    world().KeepAcrossLoads(gameObject());
    if (button) button->onClick.AddListener([this] { LocalAdNetwork::Of(world()).ClickBanner(); }, this);
    shown_ = true;
    // OnFrame acts only on a change, so the strip is put into a known hidden state here, whatever
    // the scene had set.
    Show(false);
}

void AdBanner::OnDestroy() {
    if (button) button->onClick.RemoveListenersOf(this);
}

void AdBanner::OnFrame() {
    const bool visible = LocalAdNetwork::Of(world()).IsBannerVisible();
    if (visible != shown_) Show(visible);
}

void AdBanner::Show(bool visible) {
    shown_ = visible;
    if (visible && text && !advertTexts.empty()) {
        // The remainder keeps the index within the list. With three texts and next_ at 2, the
        // third is shown and next_ returns to 0.
        const std::size_t i = static_cast<std::size_t>(next_) % advertTexts.size();
        text->SetText(LocalizationManager::GetLocalizedString(world(), advertTexts[i]));
        next_ = static_cast<int>((i + 1) % advertTexts.size());
    }
    if (strip) strip->SetActive(visible);
}
