/*
 * Passes the mesh field to the visitor under its key.
 */
#include "platform/MeshFilter.h"

#include "platform/FieldVisitor.h"

void MeshFilter::Fields(FieldVisitor& v) { v.Field("mesh", mesh); }
