/*
 * Passes the material, colour and shadow fields to the visitor.
 */
#include "platform/MeshRenderer.h"

#include "platform/FieldVisitor.h"

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("material", material);
    v.Field("color", color);
    v.Field("castShadows", castShadows);
}
