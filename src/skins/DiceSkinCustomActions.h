#pragma once
// Rolls each brick like a die: the mesh is lifted to stand on its centre,
// turned a random number of quarter turns about two axes, and given the die
// material.
#include "platform/core/Ref.h"
#include "skins/SkinCustomActions.h"

class Material;
class MeshRenderer;

class DiceSkinCustomActions : public SkinCustomActions {
  public:
    Ref<GameObject> t;
    Material* matInitial = nullptr;
    Ref<MeshRenderer> meshRenderer;
    Material* material = nullptr;

    void Initialize(Brick& brick) override;
    void RevertChanges() override;
    void Fields(FieldVisitor& v) override;
};
