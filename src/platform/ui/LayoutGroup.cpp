/*
 * Supplies the steps a concrete layout builds on: collect the children, take the padded rectangle,
 * then find the lower left corner for the finished block. Nothing is cached, so each call reads
 * the current state.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

void LayoutGroup::Fields(FieldVisitor& v) {
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Field("childAlignment", childAlignment, kAlignmentNames);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().Children())
        if (c->ActiveSelf())
            if (RectTransform* rt = c->Get<RectTransform>()) out.push_back(rt);
    return out;
}

UiRect LayoutGroup::InnerRect() const {
    const RectTransform* rt = gameObject().Get<RectTransform>();
    const UiRect r = rt ? rt->Rect() : UiRect{};
    // y grows upwards, so the origin moves by the bottom padding while the height loses both.
    return {r.x + paddingLeft, r.y + paddingBottom, r.width - paddingLeft - paddingRight,
            r.height - paddingTop - paddingBottom};
}

Vec2 LayoutGroup::BlockOrigin(const UiRect& inner, const Vec2& size) const {
    const int a = static_cast<int>(childAlignment);
    // Relies on the enum running row by row from the upper left: LowerRight is 8, giving column 2
    // and row 2, the bottom.
    const int column = a % 3, row = a / 3;
    const float x = column == 0   ? inner.x
                    : column == 1 ? inner.x + (inner.width - size.x) * 0.5f
                                  : inner.x + inner.width - size.x;
    const float y = row == 2   ? inner.y
                    : row == 1 ? inner.y + (inner.height - size.y) * 0.5f
                               : inner.y + inner.height - size.y;
    return {x, y};
}
