#pragma once
// An on/off setting shown as a button picture and kept in Prefs under its
// own key (1 on, 0 off, absent on). The stored setting takes effect when the
// toggle is created, so toggles sit on objects active at the first scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

class Image;

class SVToggleButton : public Behaviour {
  public:
    std::string spriteOn;
    std::string spriteOff;
    std::string key;
    Ref<Image> image;
    bool state = true;

    // Bound to the toggle's button.
    void Toggle();
    virtual void SetState(bool s);

    void OnCreate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    void FindImage();
    void BindButton();
    void ShowSprite(const std::string& sprite);
};
