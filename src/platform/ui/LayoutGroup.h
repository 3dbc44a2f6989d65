#pragma once
// What the layout groups share: inner margins, where the block of children
// sits inside them, and which children take part (active ones with a
// rectangle). Layouts are applied every frame and on demand.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiRect.h"

#include <vector>

class RectTransform;

class LayoutGroup : public Behaviour {
  public:
    enum class Alignment { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };
    static constexpr const char* kAlignmentNames[] = {
        "UpperLeft", "Upper", "UpperRight", "Left", "Center", "Right", "LowerLeft", "Lower", "LowerRight"};

    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Alignment childAlignment = Alignment::UpperLeft;

    virtual void ApplyLayout() = 0;

    void Fields(FieldVisitor& v) override;
    void OnFrame() override { ApplyLayout(); }

  protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // The own rectangle less the margins, in the children's parent space.
    UiRect InnerRect() const;
    // Where a block of `size` goes inside `inner` for the alignment.
    Vec2 BlockOrigin(const UiRect& inner, const Vec2& size) const;
};
