#pragma once
// Holds the mesh an object shows, by name: "cube", "brick", "tile", ... are
// made by the mesh library, others are files under content/meshes.
#include "platform/core/Behaviour.h"

#include <string>

class MeshFilter : public Behaviour {
  public:
    std::string mesh;
    void Fields(FieldVisitor& v) override;
};
