#include "services/AdOverlay.h"

#include "board/SwipeDirection.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

#include <cmath>

namespace {
std::string Text(World& world, const std::string& key) {
    return LocalizationManager::GetLocalizedString(world, key);
}

// Gives null for an index outside the list, -1 included, so advert lists of unequal length are
// harmless: the widget with no entry keeps its earlier content.
template <class T> const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}
} // namespace

void AdOverlay::Fields(FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("titleText", titleText);
    v.Field("bodyText", bodyText);
    v.Field("callToActionText", callToActionText);
    v.Field("picture", picture);
    v.Field("card", card);
    v.Field("countdownText", countdownText);
    v.Field("closeButton", closeButton);
    v.Field("advertButton", advertButton);
    v.Field("advertTitles", advertTitles);
    v.Field("advertBodies", advertBodies);
    v.Field("advertActions", advertActions);
    v.Field("advertPictures", advertPictures);
    v.Field("advertColors", advertColors);
    v.Field("advertTargets", advertTargets);
}

void AdOverlay::OnStart() {
    world().KeepAcrossLoads(gameObject());
    if (closeButton) closeButton->onClick.AddListener([this] { LocalAdNetwork::Of(world()).Close(); }, this);
    if (advertButton) advertButton->onClick.AddListener([this] { FollowAdvert(); }, this);
    Hide();
}

void AdOverlay::OnDestroy() {
    SwipeDirection::SetHeld(world(), this, false);
    if (closeButton) closeButton->onClick.RemoveListenersOf(this);
    if (advertButton) advertButton->onClick.RemoveListenersOf(this);
}

void AdOverlay::OnFrame() {
    LocalAdNetwork& network = LocalAdNetwork::Of(world());
    network.Update();
    const LocalAdNetwork::Showing showing = network.CurrentlyShowing();
    if (showing != shown_) {
        if (showing == LocalAdNetwork::Showing::None) {
            Hide();
        } else {
            ShowAdvert(showing);
        }
        // A swipe begun on the advert would otherwise move the bricks behind it.
        SwipeDirection::SetHeld(world(), this, showing != LocalAdNetwork::Showing::None);
        shown_ = showing;
    }
    if (showing != LocalAdNetwork::Showing::None) UpdateCountdown(showing);
}

// The next advert in turn whose target the player can reach now.
int AdOverlay::NextAdvert() const {
    const int count = static_cast<int>(advertTitles.size());
    for (int step = 0; step < count; ++step) {
        const int i = (next_ + step) % count;
        const std::string* target = At(advertTargets, i);
        if (!isTargetOpen || !target || isTargetOpen(*target)) return i;
    }
    return -1;
}

void AdOverlay::ShowAdvert(LocalAdNetwork::Showing) {
    const int count = static_cast<int>(advertTitles.size());
    current_ = NextAdvert();
    // With nothing to lead to, an advert still plays, without its button.
    followable_ = current_ >= 0;
    if (!followable_ && count > 0) current_ = next_ % count;
    next_ = current_ >= 0 ? (current_ + 1) % count : 0;
    if (panel) panel->SetActive(true);
    if (const std::string* key = At(advertTitles, current_); key && titleText)
        titleText->SetText(Text(world(), *key));
    if (const std::string* key = At(advertBodies, current_); key && bodyText)
        bodyText->SetText(Text(world(), *key));
    if (const std::string* key = At(advertActions, current_); key && callToActionText)
        callToActionText->SetText(Text(world(), *key));
    if (const std::string* sprite = At(advertPictures, current_); sprite && picture)
        picture->sprite = *sprite;
    if (const Rgba* color = At(advertColors, current_); color && card) card->color = *color;
}

// The button is a click on the advert, and leaves it for what it promotes:
// the advert closes (an interstitial's callback runs, as after any close),
// then the game goes where the advert said.
void AdOverlay::FollowAdvert() {
    LocalAdNetwork& network = LocalAdNetwork::Of(world());
    network.Click();
    const std::string* target = At(advertTargets, current_);
    const std::string where = target ? *target : "";
    network.Close();
    if (!where.empty()) onAdvertFollowed.Raise(where);
}

void AdOverlay::UpdateCountdown(LocalAdNetwork::Showing showing) {
    const LocalAdNetwork& network = LocalAdNetwork::Of(world());
    const int seconds = static_cast<int>(std::ceil(network.Remaining()));
    const bool rewarded = showing == LocalAdNetwork::Showing::Rewarded;
    std::string text;
    if (rewarded) {
        text = network.RewardEarned()
                   ? Text(world(), "ads_reward_earned")
                   : LocalizationManager::Format(Text(world(), "ads_reward_in"), {std::to_string(seconds)});
    } else if (seconds > 0) {
        text = LocalizationManager::Format(Text(world(), "ads_skip_in"), {std::to_string(seconds)});
    }
    if (countdownText) countdownText->SetText(text);
    // The close control of an interstitial waits for the countdown. A rewarded
    // video's button can be pressed only once its reward is earned, so that
    // following it never costs the reward.
    if (closeButton) closeButton->gameObject().SetActive(rewarded || seconds <= 0);
    if (advertButton) {
        advertButton->gameObject().SetActive(followable_);
        advertButton->SetInteractable(!rewarded || network.RewardEarned());
    }
}

void AdOverlay::Hide() {
    current_ = -1;
    if (panel) panel->SetActive(false);
}
