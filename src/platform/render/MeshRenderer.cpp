/*
 * Hands the material pointer, tint and shadow flag to a visitor.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldVisitor.h"

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("material", material);
    v.Field("color", color);
    v.Field("castShadows", castShadows);
}
