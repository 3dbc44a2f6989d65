#pragma once
// A saw on a cell side. The grid knows it only as edge flags; this is its
// look and its feedback when a connection runs into the blade.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

struct SawSkinProperties;

class Saw : public Behaviour {
  public:
    Event<> onSliced;
    Ref<GameObject> skinRoot;
    bool isBig = false;

    // Rule state (see RuleState.h): a saw only ever cuts where it stands.
    template <class V> void RuleState(V& v) { v.Unkept(onSliced), v.Unkept(skinRoot), v.Content(isBig); }

    void OnSlice(const Vec3& where);
    void ApplySkin(const SawSkinProperties& skin);

    void Fields(FieldVisitor& v) override;
};
