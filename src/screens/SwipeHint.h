#pragma once
// Home's "swipe to play" line under the board. The deepest boards reach
// down to the mode panel, where no line fits between them, so the line
// gives way wherever it would lie over the board's walls.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

#include <optional>

class Label;

class SwipeHint : public Behaviour {
  public:
    Ref<Label> label;

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;
    // The walls of the board on show as the main camera sees them, in
    // screen pixels (y up); none without a camera or walls.
    static std::optional<UiRect> BoardOnScreen(World& world);

  private:
    std::optional<UiRect> TextOnScreen() const;
};
