#pragma once
// A shared look: main texture, colour and outline width. Materials are owned
// by the ContentLibrary and shared by name, so changing one (a palette swap)
// changes every object that uses it.
#include "platform/core/Math.h"

#include <map>
#include <string>

class FieldVisitor;

class Material {
  public:
    std::string name;
    std::string mainTexture;
    Rgba color;
    float outlineWidth = 0;
    // Font materials: how much bolder than the font's own outlines the text
    // is drawn (distance-field units, 0 = as designed).
    float faceDilate = 0;

    // Named shader values set at run time. "_UnderlayDilate" scales the
    // outline a font material draws (1 when unset).
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    float DrawnOutlineWidth() const { return outlineWidth * GetFloat("_UnderlayDilate", 1); }

    // The keys a material file may set.
    void Fields(FieldVisitor& v);

  private:
    std::map<std::string, float> floats_;
};
