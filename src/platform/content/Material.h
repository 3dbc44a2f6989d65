#pragma once
// A shared look: main texture, colour and outline width. Materials are owned
// by the ContentLibrary and shared by name, so changing one (a palette swap)
// changes every object that uses it.
#include "platform/core/Math.h"

#include <string>

class FieldVisitor;

class Material {
public:
    std::string name;
    std::string mainTexture;
    Rgba color;
    float outlineWidth = 0;

    // The keys a material file may set.
    void Fields(FieldVisitor& v);
};
