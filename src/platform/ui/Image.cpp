/*
 * Turns a sprite into textured quads in the element's own space, which Corners maps to the canvas.
 * Populate settles the rectangle, shrunk to the sprite's aspect if asked, and hands it to the path
 * for the image's type. Partial fills cut the texture coordinates along with the shape, so the
 * sprite is cropped and not squeezed.
 */
#include "platform/ui/Image.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite);
    v.Field("type", type, kTypeNames);
    v.Field("border", border);
    v.Field("borderUv", borderUv);
    v.Field("fillMethod", fillMethod, kFillNames);
    v.Field("fillAmount", fillAmount);
    v.Field("preserveAspect", preserveAspect);
    v.Field("spriteAspect", spriteAspect);
}

void Image::AddRect(UiMesh& mesh, const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi) const {
    // Corners run from the lower left by way of the lower right; the texture coordinates must keep
    // the same order.
    const Vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const Vec2 uv[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    Vec2 corners[4];
    Corners(local, corners);
    mesh.AddQuad({UiQuadBatchKey::Kind::Image, sprite, nullptr}, corners, uv, DrawColor());
}

void Image::PopulateSliced(UiMesh& mesh, const Vec2& lo, const Vec2& hi) const {
    // Capped at half of each side so opposite corners never overlap: a border of 16 on a 100 by 20
    // image becomes 10.
    const float b = std::min({border, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    const float xs[4] = {lo.x, lo.x + b, hi.x - b, hi.x};
    const float ys[4] = {lo.y, lo.y + b, hi.y - b, hi.y};
    const float us[4] = {0, borderUv, 1 - borderUv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips pieces without area, such as the middle row when the cap has used up the whole
            // height.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddRect(mesh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], us[j]}, {us[i + 1], us[j + 1]});
        }
}

void Image::PopulateRadial(UiMesh& mesh, const Vec2& lo, const Vec2& hi) const {
    // Clockwise from the top, as a round timer empties; drawn as thin wedges.
    const int steps = std::max(1, static_cast<int>(std::ceil(fillAmount * 48)));
    const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    auto at = [&](float t) {
        const float a = t * 6.2831853f;
        // Points on the square around the circle, so the sprite is cut, not squeezed.
        Vec2 d(std::sin(a), std::cos(a));
        // Dividing by the larger part pushes the point out to the square's edge: at 45 degrees
        // (0.71, 0.71) becomes (1, 1). Sine and cosine are never both zero.
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return c + d * half;
    };
    for (int i = 0; i < steps; ++i) {
        const float t0 = fillAmount * i / steps, t1 = fillAmount * (i + 1) / steps;
        const Vec2 p0 = at(t0), p1 = at(t1);
        // The centre given twice makes the quad a triangle.
        const Vec2 local[4] = {c, p0, p1, c};
        Vec2 uv[4];
        // Taken from the position in the rectangle, so the picture stays put as the fill changes.
        for (int k = 0; k < 4; ++k)
            uv[k] = (local[k] - lo) / (hi - lo);
        Vec2 corners[4];
        Corners(local, corners);
        mesh.AddQuad({UiQuadBatchKey::Kind::Image, sprite, nullptr}, corners, uv, DrawColor());
    }
}

void Image::Populate(UiMesh& mesh) const {
    const RectTransform* rt = Rect();
    if (!rt || DrawColor().a <= 0) return;
    const UiRect r = rt->Rect();
    Vec2 lo = r.Min(), hi = r.Max();
    if (preserveAspect && spriteAspect > 0 && r.height > 0) {
        const float aspect = r.width / r.height;
        const Vec2 c = r.Center();
        Vec2 size = r.Size();
        // The side that is too long shrinks: a square sprite in 200 by 100 gets a width of 100,
        // centred from 50 to 150.
        if (aspect > spriteAspect)
            size.x = r.height * spriteAspect;
        else
            size.y = r.width / spriteAspect;
        lo = c - size * 0.5f;
        hi = c + size * 0.5f;
    }
    switch (type) {
    case Type::Simple:
        AddRect(mesh, lo, hi, {0, 0}, {1, 1});
        break;
    case Type::Sliced:
        PopulateSliced(mesh, lo, hi);
        break;
    case Type::Filled: {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) break;
        if (fillMethod == FillMethod::Horizontal)
            AddRect(mesh, lo, {lo.x + (hi.x - lo.x) * f, hi.y}, {0, 0}, {f, 1});
        else if (fillMethod == FillMethod::Vertical)
            AddRect(mesh, lo, {hi.x, lo.y + (hi.y - lo.y) * f}, {0, 0}, {1, f});
        else
            PopulateRadial(mesh, lo, hi);
        break;
    }
    }
}
