#pragma once
// The ad network's banner: a strip at the bottom of the screen with a short
// house advert, up while the network shows its banner. A tap on it is a
// banner click.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class Button;
class Label;

class AdBanner : public Behaviour {
  public:
    Ref<GameObject> strip;
    Ref<Label> text;
    Ref<Button> button;
    // Text keys shown in turn, one per time the banner comes up.
    std::vector<std::string> advertTexts;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void Show(bool visible);
    bool shown_ = false;
    int next_ = 0;
};
