#pragma once
// Something the palette tints: it names a colour index and applies the
// current palette's colour there whenever the palette changes, and each
// time it is enabled. It stays registered while disabled.
#include "platform/core/Behaviour.h"

class PaletteElement : public Behaviour {
  public:
    int colorIndex = 0;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void UpdatePalette() {}
};
