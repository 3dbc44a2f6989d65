#pragma once
// A picture in a UI rectangle: a sprite (a texture under content/textures,
// or plain white without one) drawn whole, nine-sliced so its corners keep
// their size, or filled partway for gauges.
#include "platform/ui/Graphic.h"

#include <string>

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };
    static constexpr const char* kTypeNames[] = {"Simple", "Sliced", "Filled"};
    static constexpr const char* kFillNames[] = {"Horizontal", "Vertical", "Radial"};

    std::string sprite;
    Type type = Type::Simple;
    // Sliced: the corner size in canvas units, and the fraction of the
    // texture each corner takes.
    float border = 0;
    float borderUv = 0.25f;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    // The sprite's own aspect (width / height), used with preserveAspect.
    float spriteAspect = 1;

    void Populate(UiMesh& mesh) const override;
    void Fields(FieldVisitor& v) override;

  private:
    void AddRect(UiMesh& mesh, const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi) const;
    void PopulateSliced(UiMesh& mesh, const Vec2& lo, const Vec2& hi) const;
    void PopulateRadial(UiMesh& mesh, const Vec2& lo, const Vec2& hi) const;
};
