#pragma once
// An on/off setting shown as a button picture and kept in Prefs under its
// own key (1 on, 0 off, absent on). The stored setting takes effect when the
// toggle is created, so toggles sit on objects active at the first scene.
#include "platform/Behaviour.h"

#include <string>

class SVToggleButton : public Behaviour {
public:
    std::string spriteOn;
    std::string spriteOff;
    std::string key;
    bool state = true;

    // Bound to the toggle's button.
    void Toggle();
    virtual void SetState(bool s);

    // The sprite the button shows now.
    const std::string& ShownSprite() const { return shownSprite_; }

    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

private:
    void FindImage();
    void ShowSprite(const std::string& sprite);

    std::string shownSprite_;
};
