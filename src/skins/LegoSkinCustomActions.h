#pragma once
// Gives about half of the toy bricks their second colour.
#include "platform/core/Ref.h"
#include "skins/SkinCustomActions.h"

class Material;
class MeshRenderer;

class LegoSkinCustomActions : public SkinCustomActions {
  public:
    Material* matInitial = nullptr;
    Ref<MeshRenderer> meshRenderer;
    Material* secondaryMaterial = nullptr;

    void Initialize(Brick& brick) override;
    void RevertChanges() override;
    void Fields(FieldVisitor& v) override;
};
