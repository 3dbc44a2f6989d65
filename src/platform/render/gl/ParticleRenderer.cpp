/*
 * Turns the world's particle systems into one array of instances, which is uploaded and drawn as
 * camera-facing quads in a single blended call. Collect has to run first each frame: it refills
 * the array that both Draw and ScreenBoxes read, so those two speak of the same particles.
 * ScreenBoxes repeats on the CPU the corner arithmetic of the vertex shader, so a change to the
 * sprite's shape or size has to be made in both.
 */
#include "platform/render/gl/ParticleRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// The quad has no vertex buffer: gl_VertexID picks the corner, in the order a triangle strip
// needs. Offsetting the corner after the view transform is what keeps the sprite facing the
// camera. The w of aPositionSize is the full width, hence the half.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
    vCorner = corners[gl_VertexID];
    vColor = aColor;
    vec4 eye = uView * vec4(aPositionSize.xyz, 1.0);
    eye.xy += vCorner * aPositionSize.w * 0.5;
    gl_Position = uProjection * eye;
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    // A bright core with a soft edge reads as a spark or a puff at any size.
    // Past the edge alpha is zero and blending leaves the pixel as it was, so
    // no discard is needed (a software rasteriser runs faster without one).
    float edge = 1.0 - smoothstep(0.55, 1.0, d);
    float core = 1.0 - smoothstep(0.0, 0.45, d);
    vec3 color = mix(vColor.rgb, vec3(1.0), core * 0.45);
    fragColor = vec4(color, vColor.a * edge);
}
)";
} // namespace

ParticleRenderer::ParticleRenderer() {
    std::string error;
    shader_ = std::make_unique<ShaderProgram>(kVertex, kFragment, error);
    if (!shader_->Valid()) Log::Error("Particle shader: " + error);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records which buffer is bound when each attribute pointer is set, so the
    // buffer must be bound before them. Draw refills that same buffer object, so this layout is
    // set only once.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
    // A divisor of 1 moves to the next element once per instance, so the four corners of a sprite
    // share one position and colour.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(sizeof(glm::vec4)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Valid() const {
    return shader_ && shader_->Valid();
}

int ParticleRenderer::Collect(World& world) {
    instances_.clear();
    for (ParticleSystem* ps : world.FindAll<ParticleSystem>()) {
        // Particles not in world space are shifted by their object's position only; its rotation
        // and scale play no part.
        const Vec3 origin = ps->worldSpace ? Vec3(0.0f) : ps->gameObject().Position();
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            // Particles grow faint and small as they age, so none pops out.
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            // Squaring makes the fade start slowly. At half its life a particle keeps 0.75 of its
            // alpha and 0.75 of its size; at the end alpha is 0 and size is half. A lifetime of
            // zero or less counts as the end of life, so that particle is gathered but invisible.
            const float fade = 1.0f - life * life;
            const float size = p.size * (1.0f - 0.5f * life);
            instances_.push_back({glm::vec4(origin + p.position, size),
                                  glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a * fade)});
        }
    }
    lastCount_ = static_cast<int>(instances_.size());
    return lastCount_;
}

void ParticleRenderer::Draw(const Mat4& view, const Mat4& projection) {
    if (instances_.empty() || !Valid()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    shader_->Use();
    shader_->Set("uView", view);
    shader_->Set("uProjection", projection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Sprites are drawn in the order gathered, not sorted by depth, so they must not write depth
    // or a near one would cut out those drawn after it. The mask is turned on again below because
    // glClear obeys it too.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

std::vector<PixelRect> ParticleRenderer::ScreenBoxes(const Mat4& view, const Mat4& projection, int width,
                                                     int height) const {
    std::vector<PixelRect> boxes;
    boxes.reserve(instances_.size());
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    for (const Instance& p : instances_) {
        // The sprite's corners as the vertex shader places them.
        const glm::vec4 eye = view * glm::vec4(Vec3(p.positionSize), 1.0f);
        const float half = p.positionSize.w * 0.5f;
        // Starts inside out, so the first corner sets both bounds.
        Vec2 lo(1e9f), hi(-1e9f);
        bool behind = false;
        for (int c = 0; c < 4; ++c) {
            const glm::vec4 corner =
                eye + glm::vec4((c & 1) ? half : -half, (c & 2) ? half : -half, 0.0f, 0.0f);
            const glm::vec4 clip = projection * corner;
            // At or behind the eye the division by w gives no usable position. The floor on w
            // keeps the arithmetic finite, and the box is then replaced by the whole screen.
            behind = behind || clip.w <= 1e-4f;
            const Vec2 pixel = (Vec2(clip) / std::max(clip.w, 1e-4f) * 0.5f + 0.5f) * size;
            lo = glm::min(lo, pixel);
            hi = glm::max(hi, pixel);
        }
        if (behind) {
            boxes.push_back({0, 0, width, height});
            continue;
        }
        // Rounds outwards and adds a pixel of margin: 10.3 to 14.2 becomes 9 to 16, a width of 7.
        // Clamping flattens a box wholly off the screen to no width or height, and it is then left
        // out, so the list can be shorter than the particles gathered.
        lo = glm::clamp(glm::floor(lo) - 1.0f, Vec2(0.0f), size);
        hi = glm::clamp(glm::ceil(hi) + 1.0f, Vec2(0.0f), size);
        const PixelRect r{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                          static_cast<int>(hi.y - lo.y)};
        if (!r.Empty()) boxes.push_back(r);
    }
    return boxes;
}
