/*
 * Lists the keys a material file can set and looks up run-time floats, giving the caller's
 * fallback for a name never set.
 */
#include "platform/content/Material.h"

#include "platform/core/FieldVisitor.h"

void Material::Fields(FieldVisitor& v) {
    v.Field("mainTexture", mainTexture);
    v.Field("color", color);
    v.Field("outlineWidth", outlineWidth);
    v.Field("faceDilate", faceDilate);
}

float Material::GetFloat(const std::string& property, float fallback) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}
