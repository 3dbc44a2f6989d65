#pragma once
// Swaps the main texture of a shared material (the floor's) by index, so a
// level number picks a floor look.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

class Material;

class RandomMaterialTexture : public Behaviour {
  public:
    using IntEvent = Event<int>;

    IntEvent onMaterialChanged;
    Material* material = nullptr;
    std::vector<std::string> textures;
    bool autoInitialize = true;

    void SetTexture(int index);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
};
