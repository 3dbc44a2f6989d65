/*
 * Hands the mesh name to a visitor under the key "mesh".
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/FieldVisitor.h"

void MeshFilter::Fields(FieldVisitor& v) {
    v.Field("mesh", mesh);
}
