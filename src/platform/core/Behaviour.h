#pragma once
// A behaviour: game code attached to a scene object. The engine calls its
// life steps; content sets its fields by name through `Fields`.
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

#include <functional>

class FieldVisitor;
class Collider;

class Behaviour {
  public:
    virtual ~Behaviour() = default;

    GameObject& gameObject() const { return *gameObject_; }
    World& world() const { return gameObject_->world(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }
    bool IsDestroyed() const { return gameObject_->IsDestroyed(); }

    // Life steps.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // A behaviour without steps of its own is called once; the world then
    // leaves it out of the steps (most behaviours have neither).
    virtual void OnFrame() { noFrameStep_ = true; }
    virtual void OnPhysicsStep() { noPhysicsStep_ = true; }
    virtual void OnTriggerContact(Collider& /*other*/) {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Named fields that scene and template files may set.
    virtual void Fields(FieldVisitor& /*v*/) {}

    // Timed sequences owned by this behaviour.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;
    // A delayed call, itself a sequence: `fn` runs after `seconds`.
    SequenceHandle Invoke(std::function<void()> fn, double seconds, bool realTime = false);

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool noFrameStep_ = false;
    bool noPhysicsStep_ = false;
};
