#pragma once
// A particle effect: bursts or a steady stream of small quads with a start
// colour, simulated each frame (also headless, so that tests can see what
// was emitted). Trails behind moving bricks are streams that emit by
// distance travelled. A world may turn the simulation off (ParticleSimulation).
#include "platform/core/Behaviour.h"

#include <vector>

class ParticleSystem : public Behaviour {
  public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Rgba color;
        float size;
        float age;
        float lifetime;
    };

    // Content fields.
    Rgba startColor{};
    float startSize = 0.15f;
    float startSpeed = 3;
    float lifetime = 0.6f;
    float gravity = 0;
    int burstCount = 20;       // particles emitted by Play()
    float ratePerSecond = 0;   // steady emission while playing
    float ratePerUnit = 0;     // emission by distance travelled (trails)
    float spreadDegrees = 180; // cone half-angle around the object's forward
    bool looping = false;
    bool playOnStart = false;
    bool worldSpace = true;

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int EmittedCount() const { return emitted_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    bool Simulated() const;
    void EmitOne();
    void Simulate(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    int emitted_ = 0;
    float rateCarry_ = 0;
    Vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};
