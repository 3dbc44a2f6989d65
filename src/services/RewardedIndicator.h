#pragma once
// The badge on rewarded-advert buttons: a play sign, or the number of
// bought skips ("x3") on a solid badge when the player has some.
#include "platform/core/Behaviour.h"

#include <string>

class Image;
class Label;

class RewardedIndicator : public Behaviour {
  public:
    Ref<Label> text;
    Ref<Image> adsImage;
    std::string playSprite;
    std::string solidSprite;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void UpdateIndicator();
};
