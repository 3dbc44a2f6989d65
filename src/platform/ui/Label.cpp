#include "platform/ui/Label.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

void Label::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment, kAlignmentNames);
    v.Field("wrap", wrap);
    v.Field("lineSpacing", lineSpacing);
    v.Field("autoSize", autoSize);
    v.Field("fontSizeMin", fontSizeMin);
    v.Field("fontMaterial", fontMaterial);
}

void Label::OnCreate() {
    if (fontMaterial) return;
    if (ContentLibrary* content = ContentLibrary::Of(world())) fontMaterial = content->FindMaterial("Font");
}

float Label::FittedFontSize() const {
    const RectTransform* rt = Rect();
    if (!autoSize || !rt) return fontSize;
    const UiRect r = rt->Rect();
    // Steps of 2 units are fine enough to look fitted and cheap enough to run every frame.
    for (float size = fontSize; size > fontSizeMin; size -= 2) {
        const Font::Layout l = Font::Default().LayoutText(text, size, wrap ? r.width : 0, lineSpacing);
        if (l.width <= r.width + 0.5f && l.height <= r.height + 0.5f) return size;
    }
    return fontSizeMin;
}

Vec2 Label::PreferredSize() const {
    const RectTransform* rt = Rect();
    const float maxWidth = wrap && rt ? rt->Rect().width : 0;
    const Font::Layout l = Font::Default().LayoutText(text, FittedFontSize(), maxWidth, lineSpacing);
    return {l.width, l.height};
}

void Label::Populate(UiMesh& mesh) const {
    const RectTransform* rt = Rect();
    if (!rt || text.empty() || DrawColor().a <= 0) return;
    const UiRect r = rt->Rect();
    const float size = FittedFontSize();
    const Font::Layout l = Font::Default().LayoutText(text, size, wrap ? r.width : 0, lineSpacing);
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    // The block's top edge, then each line shifted by its own width.
    const float top = row == 0   ? r.y + r.height
                      : row == 1 ? r.y + (r.height + l.height) * 0.5f
                                 : r.y + l.height;
    const glm::vec4 color = DrawColor();
    const glm::vec4 crystalColor(1, 1, 1, color.a);
    for (const Font::PlacedGlyph& g : l.glyphs) {
        const float width = l.lineWidths[static_cast<std::size_t>(g.line)];
        const float left = column == 0   ? r.x
                           : column == 1 ? r.x + (r.width - width) * 0.5f
                                         : r.x + r.width - width;
        const Vec2 lo = g.lo + Vec2(left, top), hi = g.hi + Vec2(left, top);
        const Vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        const Vec2 uv[4] = {g.uvLo, {g.uvHi.x, g.uvLo.y}, g.uvHi, {g.uvLo.x, g.uvHi.y}};
        Vec2 corners[4];
        Corners(local, corners);
        if (g.crystal)
            mesh.AddQuad({UiQuadBatchKey::Kind::Image, "crystal", nullptr}, corners, uv, crystalColor);
        else
            mesh.AddQuad({UiQuadBatchKey::Kind::Text, "", fontMaterial}, corners, uv, color);
    }
}
