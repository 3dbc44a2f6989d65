#pragma once
// A service that belongs to one world and steps with it, such as physics.
// The libraries above the object model bring their own: a world makes each
// kind on first use, keeps it as long as the world lives and lets it act
// after every physics step, so the object model needs to know none of them.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // After the physics-step methods of the behaviours, before the
    // sequences waiting for the physics step.
    virtual void AfterPhysicsStep() {}
};
