#include "platform/ui/Label.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextScale.h"

#include <algorithm>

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
    // A material that is already set is kept; the shared one is only the default.
    if (fontMaterial) return;
    if (ContentLibrary* content = ContentLibrary::Of(world())) fontMaterial = content->FindMaterial("Font");
}

struct Label::Laid {
    // What it was laid out from.
    std::string text;
    float fontSize = 0, fontSizeMin = 0, lineSpacing = 0, scale = 1;
    bool wrap = false, autoSize = false;
    Alignment alignment = Alignment::Center;
    Vec2 rectSize{-1.0f};
    // What came of it: the fitted size, the whole text's extent before any cut, and the quads in
    // the rectangle's own frame (its lower left corner at the origin).
    float fitted = 0;
    Vec2 extent{0.0f};
    struct Quad {
        Vec2 lo, hi, uvLo, uvHi;
        bool crystal;
    };
    std::vector<Quad> quads;

    bool Matches(const Label& l, Vec2 size, float textScale) const {
        return size == rectSize && textScale == scale && l.fontSize == fontSize &&
               l.fontSizeMin == fontSizeMin && l.lineSpacing == lineSpacing && l.wrap == wrap &&
               l.autoSize == autoSize && l.alignment == alignment && l.text == text;
    }
};

Label::Label() = default;
Label::~Label() = default;

namespace {

// A text that overflows its rectangle many times over even at the smallest size (a broken locale)
// takes the smallest size at once, instead of being laid out at every size on the way down.
bool HopelesslyLarge(const Font::Layout& l, const UiRect& r) {
    return l.height > 3 * r.height || l.width > 3 * r.width;
}

// The largest size from fontSize down to fontSizeMin, in steps of 2 units (fine enough to look
// fitted), at which the text fits `r`; `layout` is the text laid out at it.
float FitFontSize(const std::string& text, float fontSize, float fontSizeMin, bool wrap, float lineSpacing,
                  const UiRect& r, Font::Layout& layout) {
    const float maxWidth = wrap ? r.width : 0;
    layout = Font::Default().LayoutText(text, fontSizeMin, maxWidth, lineSpacing);
    if (HopelesslyLarge(layout, r)) return fontSizeMin;
    for (float size = fontSize; size > fontSizeMin; size -= 2) {
        Font::Layout l = Font::Default().LayoutText(text, size, maxWidth, lineSpacing);
        if (l.width <= r.width + 0.5f && l.height <= r.height + 0.5f) {
            layout = std::move(l);
            return size;
        }
    }
    return fontSizeMin;
}

// Glyphs wholly outside this much room around the rectangle are never drawn: mild overflow still
// shows, as it always has, while a text many times its label's size keeps only what can be seen.
UiRect Visible(Vec2 size) {
    return {-size.x, -size.y, 3 * size.x, 3 * size.y};
}

} // namespace

const Label::Laid& Label::LaidOut() const {
    const RectTransform* rt = Rect();
    const UiRect r = rt ? rt->Rect() : UiRect{};
    const Vec2 size = rt ? r.Size() : Vec2(-1.0f);
    const float scale = std::max(1.0f, world().System<TextScale>().factor);
    if (laid_ && laid_->Matches(*this, size, scale)) return *laid_;
    if (!laid_) laid_ = std::make_unique<Laid>();
    Laid& laid = *laid_;
    laid = Laid{text,     fontSize,  fontSizeMin, lineSpacing, scale, wrap,
                autoSize, alignment, size,        fontSize,    {},    {}};
    Font::Layout l;
    // Larger texts grow only as far as the rectangle has room: down to the
    // designed size, or to the smallest a shrinking label allows.
    if ((autoSize || scale > 1) && rt)
        laid.fitted =
            FitFontSize(text, fontSize * scale, autoSize ? fontSizeMin : fontSize, wrap, lineSpacing, r, l);
    else
        l = Font::Default().LayoutText(text, fontSize, wrap && rt ? r.width : 0, lineSpacing);
    laid.extent = {l.width, l.height};
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    // The block's top edge, then each line shifted by its own width.
    const float top = row == 0 ? r.height : row == 1 ? (r.height + l.height) * 0.5f : l.height;
    const UiRect seen = Visible(r.Size());
    for (const Font::PlacedGlyph& g : l.glyphs) {
        const float width = l.lineWidths[static_cast<std::size_t>(g.line)];
        const float left = column == 0 ? 0 : column == 1 ? (r.width - width) * 0.5f : r.width - width;
        const Vec2 lo = g.lo + Vec2(left, top), hi = g.hi + Vec2(left, top);
        if (!seen.Overlaps({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})) continue;
        laid.quads.push_back({lo, hi, g.uvLo, g.uvHi, g.crystal});
    }
    return laid;
}

float Label::FittedFontSize() const {
    return LaidOut().fitted;
}

Vec2 Label::PreferredSize() const {
    return LaidOut().extent;
}

void Label::Populate(UiMesh& mesh) const {
    const RectTransform* rt = Rect();
    if (!rt || text.empty() || DrawColor().a <= 0) return;
    const UiRect r = rt->Rect();
    const Laid& laid = LaidOut();
    const glm::vec4 color = DrawColor();
    const glm::vec4 crystalColor(1, 1, 1, color.a);
    for (const Laid::Quad& q : laid.quads) {
        const Vec2 lo = q.lo + r.Min(), hi = q.hi + r.Min();
        const Vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        const Vec2 uv[4] = {q.uvLo, {q.uvHi.x, q.uvLo.y}, q.uvHi, {q.uvLo.x, q.uvHi.y}};
        Vec2 corners[4];
        Corners(local, corners);
        if (q.crystal)
            mesh.AddQuad({UiQuadBatchKey::Kind::Image, "crystal", nullptr}, corners, uv, crystalColor);
        else
            mesh.AddQuad({UiQuadBatchKey::Kind::Text, "", fontMaterial}, corners, uv, color);
    }
}
