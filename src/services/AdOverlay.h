#pragma once
// What our ad network shows: an interstitial or a rewarded video as a
// full-screen house advert for one of the game's own modes or skins, with a
// countdown and a close control. An interstitial offers its close control
// once the countdown is over; a rewarded video can be closed at any time,
// and closed before its end it earns nothing (the countdown says so). Like
// an advert that covers the whole app, it takes every touch: the board's
// swipe input is held while it shows.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/LocalAdNetwork.h"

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
    // The house adverts, in turn: title, body and button text keys, and a
    // picture and colour each (parallel lists).
    std::vector<std::string> advertTitles;
    std::vector<std::string> advertBodies;
    std::vector<std::string> advertActions;
    std::vector<std::string> advertPictures;
    std::vector<Rgba> advertColors;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The house advert shown now (its position in the lists), -1 for none.
    int CurrentAdvert() const { return current_; }

  private:
    void ShowAdvert(LocalAdNetwork::Showing showing);
    void UpdateCountdown(LocalAdNetwork::Showing showing);
    void Hide();

    LocalAdNetwork::Showing shown_ = LocalAdNetwork::Showing::None;
    int current_ = -1;
    int next_ = 0;
};
