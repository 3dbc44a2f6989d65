#pragma once
// A text label: text in the shared UI font at a size in canvas units,
// aligned in its rectangle, wrapped at spaces, optionally shrunk to fit.
// The outline comes from its font material (by default the shared "Font"
// material), so animating that material's outline width animates every
// label at once.
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

class Material;

class Label : public Graphic {
  public:
    enum class Alignment { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };
    static constexpr const char* kAlignmentNames[] = {
        "UpperLeft", "Upper", "UpperRight", "Left", "Center", "Right", "LowerLeft", "Lower", "LowerRight"};

    std::string text;
    float fontSize = 64;
    Alignment alignment = Alignment::Center;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Shrinks the size (down to fontSizeMin) until the text fits its rectangle.
    bool autoSize = false;
    float fontSizeMin = 24;
    Material* fontMaterial = nullptr;

    void SetText(const std::string& value) { text = value; }
    // The size the text is drawn at after any shrinking to fit.
    float FittedFontSize() const;
    // The space the text takes at its fitted size, in canvas units.
    Vec2 PreferredSize() const;

    void Populate(UiMesh& mesh) const override;
    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    Label();
    ~Label() override;

  private:
    // The text laid out for drawing, kept until the text, a setting or the
    // rectangle's size changes: a frame that draws an unchanged label lays out
    // nothing. A text far larger than its rectangle is cut here, once, to the
    // glyphs near enough to it to be seen.
    struct Laid;
    const Laid& LaidOut() const;
    mutable std::unique_ptr<Laid> laid_;
};
