#pragma once
// What our ad network shows: an interstitial or a rewarded video as a
// full-screen house advert for one of the game's own modes or skins, with a
// countdown and a close control. An interstitial offers its close control
// once the countdown is over; a rewarded video can be closed at any time,
// and closed before its end it earns nothing (the countdown says so). Like
// an advert that covers the whole app, it takes every touch: the board's
// swipe input is held while it shows.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/LocalAdNetwork.h"

#include <functional>
#include <string>
#include <vector>

class Button;
class Image;
class Label;

class AdOverlay : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<Label> titleText;
    Ref<Label> bodyText;
    Ref<Label> callToActionText;
    Ref<Image> picture;
    Ref<Image> card;
    Ref<Label> countdownText;
    Ref<Button> closeButton;
    Ref<Button> advertButton;
    // The house adverts, in turn: title, body and button text keys, a
    // picture, a colour and what the button leads to, each (parallel lists).
    std::vector<std::string> advertTitles;
    std::vector<std::string> advertBodies;
    std::vector<std::string> advertActions;
    std::vector<std::string> advertPictures;
    std::vector<Rgba> advertColors;
    std::vector<std::string> advertTargets;

    // Set by the game: whether an advert's target can be reached now (the
    // others are skipped), and where its button leads once the advert closed.
    std::function<bool(const std::string&)> isTargetOpen;
    Event<const std::string&> onAdvertFollowed;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The house advert shown now (its position in the lists), -1 for none.
    int CurrentAdvert() const { return current_; }

  private:
    void ShowAdvert(LocalAdNetwork::Showing showing);
    int NextAdvert() const;
    void FollowAdvert();
    void UpdateCountdown(LocalAdNetwork::Showing showing);
    void Hide();

    LocalAdNetwork::Showing shown_ = LocalAdNetwork::Showing::None;
    int current_ = -1;
    bool followable_ = false;
    int next_ = 0;
};
