#pragma once
// Draws every particle of the world's particle effects as soft round
// sprites facing the camera, in one instanced draw per frame.
#include "platform/core/Math.h"
#include "platform/render/gl/PixelRect.h"

#include <memory>
#include <vector>

class ShaderProgram;
class World;

class ParticleRenderer {
  public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Valid() const;
    // Gathers this frame's particles; the number gathered.
    int Collect(World& world);
    // Draws what Collect gathered. Expects depth testing on and the colour target bound.
    void Draw(const Mat4& view, const Mat4& projection);
    int LastCount() const { return lastCount_; }
    // The pixels each gathered particle may touch on a `width` x `height`
    // screen, one rectangle a particle (the whole screen for one behind the eye).
    std::vector<PixelRect> ScreenBoxes(const Mat4& view, const Mat4& projection, int width, int height) const;

  private:
    struct Instance {
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    std::unique_ptr<ShaderProgram> shader_;
    std::vector<Instance> instances_;
    unsigned vao_ = 0, vbo_ = 0;
    int lastCount_ = 0;
};
