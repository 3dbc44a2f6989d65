#pragma once
// The joint between two face-adjacent bricks of one group. Its trigger
// travels with the bricks; running into a saw's blade cuts it, and the two
// bricks go on as separate figures.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Brick;
class Collider;
class World;

class Connection : public Behaviour {
  public:
    Ref<Brick> brick_1;
    Ref<Brick> brick_2;
    Ref<GameObject> meshObject;

    // Counts a cut connection until its object is really gone.
    static int ActiveConnectionsCount(const World& world);

    void Initialize(Brick& b_1, Brick& b_2);
    void Slice();
    static void SliceAll(World& world);
    static void SetMeshVisible(World& world, bool state);

    // Rule state (see RuleState.h): the snapshot keeps the joins as pairs of
    // bricks and makes cut ones again from the brick's template.
    template <class V> void RuleState(V& v) {
        v.KeptBySnapshot(brick_1), v.KeptBySnapshot(brick_2), v.KeptBySnapshot(sliced_);
        v.Unkept(meshObject);
    }

    void Fields(FieldVisitor& v) override;
    void OnPhysicsStep() override;
    void OnTriggerContact(Collider& other) override;
    void OnDestroy() override;

  private:
    friend class BoardSnapshot;
    void Disconnect(Brick& a, Brick& b);
    bool sliced_ = false;
};
