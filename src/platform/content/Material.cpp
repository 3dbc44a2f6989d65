#include "platform/content/Material.h"

#include "platform/core/FieldVisitor.h"

void Material::Fields(FieldVisitor& v) {
    v.Field("mainTexture", mainTexture);
    v.Field("color", color);
    v.Field("outlineWidth", outlineWidth);
}
