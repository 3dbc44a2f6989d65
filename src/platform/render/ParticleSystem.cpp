/*
 * Emits particles in bursts and streams, then ages and moves them once a frame. Bursts come from
 * Play or Emit; OnFrame adds those owed by time and by distance, and Simulate then steps the whole
 * list and drops the expired. While the world's simulation is disabled, emission and frame updates
 * return early, so existing particles freeze rather than vanish.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSimulation.h"

#include <cmath>

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("startColor", startColor);
    v.Field("startSize", startSize);
    v.Field("startSpeed", startSpeed);
    v.Field("lifetime", lifetime);
    v.Field("gravity", gravity);
    v.Field("burstCount", burstCount);
    v.Field("ratePerSecond", ratePerSecond);
    v.Field("ratePerUnit", ratePerUnit);
    v.Field("spreadDegrees", spreadDegrees);
    v.Field("looping", looping);
    v.Field("playOnStart", playOnStart);
    v.Field("worldSpace", worldSpace);
}

void ParticleSystem::OnStart() {
    if (playOnStart) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    Emit(burstCount);
    // The next frame only records a position, so a jump made before Play leaves no trail.
    hasLastPosition_ = false;
}

void ParticleSystem::Stop() {
    // Live particles stay, and OnFrame keeps moving them until they expire.
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
}

bool ParticleSystem::Simulated() const {
    return world().System<ParticleSimulation>().enabled;
}

void ParticleSystem::Emit(int count) {
    if (!Simulated()) return;
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // A direction inside the cone around forward, drawn from the game's
    // generator so that headless runs repeat exactly.
    const float spread = glm::radians(spreadDegrees);
    // Uniform over the cone's solid angle instead of bunched at its axis: at 180 degrees a draw of
    // 0.5 gives acos(0), straight sideways.
    const float theta = std::acos(1 - Random::Value() * (1 - std::cos(spread)));
    const float phi = Random::Value() * 6.2831853f;
    const Vec3 local(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    const Vec3 dir = gameObject().Rotation() * local;
    const float speed = startSpeed * (0.6f + 0.4f * Random::Value());
    particles_.push_back({worldSpace ? gameObject().Position() : Vec3(0.0f), dir * speed, startColor,
                          startSize * (0.7f + 0.6f * Random::Value()), 0,
                          lifetime * (0.7f + 0.3f * Random::Value())});
    ++emitted_;
}

void ParticleSystem::OnFrame() {
    if (!Simulated()) return;
    const float dt = Time::FrameTime();
    if (playing_) {
        if (ratePerSecond > 0) {
            // The fraction carries over: 90 per second at 1/60 s owes 1.5, so one is emitted now
            // and two next frame. Distance emission shares this carry.
            rateCarry_ += ratePerSecond * dt;
            for (; rateCarry_ >= 1; rateCarry_ -= 1)
                EmitOne();
        }
        if (ratePerUnit > 0) {
            const Vec3 p = gameObject().Position();
            if (hasLastPosition_) {
                rateCarry_ += glm::length(p - lastPosition_) * ratePerUnit;
                for (; rateCarry_ >= 1; rateCarry_ -= 1)
                    EmitOne();
            }
            lastPosition_ = p;
            hasLastPosition_ = true;
        }
        // Only a pure burst ends by itself, once its last particle is gone; a stream plays until
        // Stop.
        if (!looping && ratePerSecond <= 0 && ratePerUnit <= 0 && particles_.empty()) playing_ = false;
    }
    Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}
