/*
 * Measures the children first, to align the row as one block, then walks them again from its left
 * edge, placing each and moving on by its width and the spacing.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

void HorizontalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("spacing", spacing);
    v.Field("controlChildHeight", controlChildHeight);
}

void HorizontalLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const UiRect inner = InnerRect();
    // The early return above keeps size() - 1 from wrapping round at zero children.
    float total = spacing * static_cast<float>(children.size() - 1);
    float tallest = 0;
    for (RectTransform* c : children) {
        const Vec2 s = c->Size();
        total += s.x;
        tallest = std::max(tallest, controlChildHeight ? inner.height : s.y);
    }
    const Vec2 origin = BlockOrigin(inner, {total, tallest});
    // Three alignments share each row, so 5 / 3 = 1 centres vertically; 0 is the top and 2 the
    // bottom.
    const int row = static_cast<int>(childAlignment) / 3;
    float x = origin.x;
    for (RectTransform* c : children) {
        Vec2 s = c->Size();
        if (controlChildHeight) s.y = inner.height;
        const float y = row == 2   ? origin.y
                        : row == 1 ? origin.y + (tallest - s.y) * 0.5f
                                   : origin.y + tallest - s.y;
        c->PlaceInParent({x, y, s.x, s.y});
        x += s.x + spacing;
    }
}
