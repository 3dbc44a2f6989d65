#include "platform/render/gl/GlRenderer.h"

#include "platform/render/gl/DepthOverwrite.h"

#include "platform/content/ContentLibrary.h"
#include "platform/render/gl/FrameTarget.h"

#include "platform/content/Material.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PictureHash.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/ParticleRenderer.h"
#include "platform/render/gl/ScreenCover.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/window/Display.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <unordered_set>

namespace {
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: the model matrix, its normal matrix and the object's colour.
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightSpace;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uMovingShadowMap;
uniform int uMovingShadows;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
// Drawing the still layer: alpha keeps how lit the pixel is instead.
uniform int uLitInAlpha;
uniform vec3 uEye;
out vec4 fragColor;

float Lit() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.z > 1.0) return 1.0;
    float lit = ShadowTaps(uShadowMap, p);
    // Whatever moves casts into a map of its own, so the still board's map
    // is drawn only when the still board changes.
    if (uMovingShadows != 0) lit = min(lit, ShadowTap(uMovingShadowMap, p));
    return lit;
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uEye - vWorld);
    float lit = Lit();
    // Wrapped diffuse keeps the sides facing away from the sun soft, not black.
    float diffuse = clamp((dot(n, toLight) + 0.25) / 1.25, 0.0, 1.0);
    float shadow = mix(1.0, lit, uShadowStrength);
    // Sky from above, a little bounce from below.
    vec3 sky = vec3(1.0, 1.0, 1.04);
    vec3 ground = vec3(0.78, 0.76, 0.74);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5) * uAmbient;
    vec3 h = normalize(toLight + toEye);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * lit;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.10;
    vec3 light = ambient + uLightColor * diffuse * shadow * (1.0 - uAmbient * 0.5);
    vec3 color = albedo.rgb * light + uLightColor * specular + rim;
    fragColor = vec4(color, uLitInAlpha != 0 ? lit : albedo.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* kBackgroundVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corners[3] = vec2[](vec2(-1, -1), vec2(3, -1), vec2(-1, 3));
    vUv = corners[gl_VertexID] * 0.5 + 0.5;
    // On the far plane: where its depth is written, it is the far depth.
    gl_Position = vec4(corners[gl_VertexID], 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    vec3 color = mix(uBottom.rgb, uTop.rgb, t);
    // A faint vignette pulls the eye to the board in the middle.
    vec2 d = vUv - 0.5;
    color *= 1.0 - dot(d, d) * 0.35;
    fragColor = vec4(color, 1.0);
}
)";

glm::vec4 ToVec4(const Rgba& c) {
    return glm::vec4(c.r, c.g, c.b, c.a);
}

// The moving shadows are shaded in tiles of this many pixels: small enough
// to follow a brick's outline, large enough to keep the rectangles few.
constexpr int kShadeTile = 16;

// Past this share of the screen a frame is drawn whole: the bookkeeping of
// drawing over the last frame would no longer pay.
constexpr double kMostRedrawnShare = 0.7;

// Stamps told apart across every renderer that may share a window.
std::uint32_t NextMarkToken() {
    static std::uint32_t last = 0;
    last = (last + 1) & 0xFFFFFFu;
    if (last == 0) last = 1;
    return last;
}
} // namespace

GlRenderer::GlRenderer(std::filesystem::path contentRoot, GlRendererOptions options)
    : contentRoot_(std::move(contentRoot)), options_(options) {
    CompileShaders();
    if (!valid_) return;
    textures_ = std::make_unique<TextureCache>(contentRoot_ / "textures");
    if (options_.shadows) {
        // The moving casters' map is redrawn every frame and read with one
        // filtered tap; at half the size its edge blurs about as far as the
        // still map's four taps, so a shadow keeps its look when it settles.
        shadowMap_ = std::make_unique<ShadowMap>(options_.shadowMapSize / 2);
        staticShadowMap_ = std::make_unique<ShadowMap>(options_.shadowMapSize);
        if (!shadowMap_->Valid() || !staticShadowMap_->Valid()) shadowMap_.reset(), staticShadowMap_.reset();
    }
    particles_ = std::make_unique<ParticleRenderer>();
    ui_ = std::make_unique<UiRenderer>(contentRoot_, *textures_);
    if (options_.stillLayer) stillLayer_ = std::make_unique<StillLayer>();
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    // Every program of the renderer is made by now.
    ShaderProgram::ReleaseCompiler();
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
        name.find("Software") != std::string::npos)
        options_.msaaSamples = 0;
}

void GlRenderer::PrepareTarget() {
    // Smooth edges come from drawing into a multisampled buffer of the
    // renderer's own; without them the frame goes straight to the window,
    // which a software rasteriser finishes sooner than a copy.
    if (options_.msaaSamples <= 0) return;
    if (targetFailed_ || (target_ && target_->Width() == width_ && target_->Height() == height_)) return;
    lastSignature_ = 0;
    target_ = std::make_unique<FrameTarget>(width_, height_, options_.msaaSamples);
    if (!target_->Complete()) {
        // Drawn straight to the window instead, with hard edges.
        Log::Warning("No multisampled buffer; edges are drawn without smoothing");
        target_.reset();
        targetFailed_ = true;
    }
}

unsigned GlRenderer::TargetFramebuffer() const {
    return target_ ? target_->Framebuffer() : 0;
}

void GlRenderer::ResolveTarget() {
    if (!target_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::~GlRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void GlRenderer::CompileShaders() {
    std::string error;
    const std::string lit = std::string("#version 330 core\n") + ShadowMap::SamplingGlsl() + kLitFragment;
    litShader_ = std::make_unique<ShaderProgram>(kLitVertex, lit.c_str(), error);
    shadowShader_ = std::make_unique<ShaderProgram>(kShadowVertex, kShadowFragment, error);
    backgroundShader_ = std::make_unique<ShaderProgram>(kBackgroundVertex, kBackgroundFragment, error);
    valid_ = litShader_->Valid() && shadowShader_->Valid() && backgroundShader_->Valid();
    if (!valid_) error_ = error;
}

const GlMesh* GlRenderer::MeshFor(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second.get();
    std::optional<MeshData> data = MeshLibrary::Build(name);
    if (!data && ContentLibrary::IsLoadableName(name))
        data = MeshLibrary::LoadObj(contentRoot_ / "meshes" / (name + ".obj"));
    if (!data)
        Log::Warning("Mesh \"" + name +
                     "\" is neither made by the mesh library nor a file of content/meshes; not drawn");
    auto& slot = meshes_[name];
    if (data) slot = std::make_unique<GlMesh>(*data);
    if (slot)
        if (std::optional<MeshData> caster = MeshLibrary::BuildCaster(name))
            slot->SetCaster(std::make_unique<GlMesh>(*caster));
    return slot.get();
}

void GlRenderer::AddView(PictureHash& h, const Camera* camera, const Light* light) const {
    h.Add(width_);
    h.Add(height_);
    if (camera) {
        h.Add(camera->View());
        h.Add(camera->fieldOfView);
        h.Add(camera->background);
        h.Add(camera->backgroundTop);
    }
    if (light) {
        h.Add(light->gameObject().Rotation());
        h.Add(light->color);
        const float values[3] = {light->intensity, light->ambient, light->shadowStrength};
        h.Add(values);
    }
}

std::uint64_t GlRenderer::FrameSignature(const Camera* camera, const Light* light, std::uint64_t ui) {
    // One walk gives both the whole picture's signature and that of the
    // still part alone, which the still layer and its shadows go by.
    PictureHash frame, still;
    frame.Add(ui);
    AddView(frame, camera, light);
    AddView(still, camera, light);
    for (const auto* list : {&opaque_, &transparent_})
        for (const DrawItem& item : *list) {
            AddItem(frame, item);
            if (list == &opaque_ && !item.moving) AddItem(still, item);
        }
    stillSignature_ = still.value;
    return frame.value;
}

void GlRenderer::AddItem(PictureHash& h, const DrawItem& item) {
    h.Add(item.mesh);
    h.Add(item.texture);
    h.Add(item.model);
    h.Add(item.color);
    h.Add(item.castShadows);
}

void GlRenderer::CollectItems(World& world, const Vec3& eye) {
    for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
        const MeshFilter* filter = r->gameObject().Get<MeshFilter>();
        if (!filter || filter->mesh.empty()) continue;
        const GlMesh* mesh = MeshFor(filter->mesh);
        if (!mesh) continue;
        const Material* m = r->material;
        const glm::vec4 color = (m ? ToVec4(m->color) : glm::vec4(1.0f)) * ToVec4(r->color);
        if (color.a <= 0.0f) continue;
        const Texture* texture = &textures_->Get(m ? m->mainTexture : std::string());
        const Mat4 model = r->gameObject().LocalToWorld();
        const float depth = glm::length(Vec3(model[3]) - eye);
        DrawItem item{r, mesh, model, color, texture, r->castShadows, false, LastMoved(*r, model), depth};
        (color.a < 0.999f ? transparent_ : opaque_).push_back(item);
    }
    MarkMovingItems();
    // Opaque models go in runs of one mesh and texture, each run one instanced
    // draw; see-through ones are drawn back to front, one at a time.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ca = !a.castShadows, cb = !b.castShadows;
        return std::tie(a.mesh, ca, a.moving, a.texture) < std::tie(b.mesh, cb, b.moving, b.texture);
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void GlRenderer::UploadInstances() {
    if (instancesFrame_ == frame_) return;
    instancesFrame_ = frame_;
    instances_.clear();
    auto add = [&](const DrawItem& item) {
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(item.model)));
        instances_.push_back(
            {item.model, glm::vec4(n[0], 0), glm::vec4(n[1], 0), glm::vec4(n[2], 0), item.color});
    };
    for (const DrawItem& item : opaque_)
        add(item);
    for (const DrawItem& item : transparent_)
        add(item);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void GlRenderer::DrawRun(const GlMesh& mesh, std::size_t firstInstance, std::size_t count) {
    mesh.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = firstInstance * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
        glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) +
                                                      sizeof(glm::vec4) * static_cast<std::size_t>(c)));
        glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
    }
    const std::size_t normalOffsets[3] = {offsetof(Instance, normal0), offsetof(Instance, normal1),
                                          offsetof(Instance, normal2)};
    for (int c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(8 + c));
        glVertexAttribPointer(static_cast<GLuint>(8 + c), 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + normalOffsets[c]));
        glVertexAttribDivisor(static_cast<GLuint>(8 + c), 1);
    }
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(11, 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

void GlRenderer::DrawBackground(const Camera* camera, bool farDepth) {
    const Rgba bottom = camera ? camera->background : Rgba{0.1f, 0.1f, 0.12f, 1};
    const Rgba top = camera && camera->backgroundTop.a > 0 ? camera->backgroundTop : bottom;
    // The triangle's winding is the screen's; the models' culling may be
    // left set the other way (BeginOpaque sets it again).
    glDisable(GL_CULL_FACE);
    SetDepthOverwrite(farDepth);
    backgroundShader_->Use();
    backgroundShader_->Set("uBottom", ToVec4(bottom));
    backgroundShader_->Set("uTop", ToVec4(top));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

Mat4 GlRenderer::LightViewProjection(const Light& light) const {
    // Fit an orthographic box around everything that casts or receives,
    // kept to the neighbourhood of the board so a far decoration cannot
    // stretch the map thin.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const DrawItem& item : opaque_) {
        const Vec3 p(item.model[3]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (lo.x > hi.x) lo = hi = Vec3(0.0f);
    // Rounded out to whole steps of two, so a brick sliding inside the board
    // leaves the box (and the cached shadows of the rest) as it was.
    lo = glm::floor((lo - Vec3(1.5f)) * 0.5f) * 2.0f;
    hi = glm::ceil((hi + Vec3(1.5f)) * 0.5f) * 2.0f;
    lo = glm::max(lo, Vec3(-14.0f, -4.0f, -14.0f));
    hi = glm::min(hi, Vec3(14.0f, 4.0f, 14.0f));
    const Vec3 dir = glm::normalize(light.gameObject().Forward());
    const Vec3 center = (lo + hi) * 0.5f;
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(center - dir * 30.0f, center, up);
    Vec3 lmin(1e9f), lmax(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 l(view * glm::vec4(corner, 1.0f));
        lmin = glm::min(lmin, l);
        lmax = glm::max(lmax, l);
    }
    const Mat4 proj = glm::ortho(lmin.x, lmax.x, lmin.y, lmax.y, -lmax.z - 5.0f, -lmin.z + 5.0f);
    return proj * view;
}

std::uint64_t GlRenderer::LastMoved(const MeshRenderer& r, const Mat4& model) {
    Motion& m = motion_[&r];
    if (m.seen != 0 && m.model != model) m.lastMoved = frame_;
    m.seen = frame_;
    m.model = model;
    return m.lastMoved;
}

void GlRenderer::MarkMovingItems() {
    // Whatever moved since the board got busy counts as moving until nothing
    // has moved for most of a second. Bricks that stop one after another, or
    // pause between two quick swipes, then stay with the moving ones, and the
    // still layer and its shadows are redrawn once when the board settles
    // instead of at every stop.
    constexpr std::uint64_t kSettleFrames = 45;
    bool movedNow = false;
    for (const auto* list : {&opaque_, &transparent_})
        for (const DrawItem& item : *list)
            movedNow = movedNow || item.lastMoved == frame_;
    if (movedNow) {
        if (!busy_) spellStart_ = frame_;
        busy_ = true;
        lastMotion_ = frame_;
    } else if (busy_ && frame_ - lastMotion_ >= kSettleFrames) {
        busy_ = false;
    }
    for (auto* list : {&opaque_, &transparent_})
        for (DrawItem& item : *list)
            item.moving = busy_ && item.lastMoved >= spellStart_;
}

void GlRenderer::ForgetGoneRenderers() {
    for (auto it = motion_.begin(); it != motion_.end();)
        it = it->second.seen == frame_ ? std::next(it) : motion_.erase(it);
}

void GlRenderer::DrawCasters(bool moving) {
    // Casters of a mesh are contiguous and split into still and moving runs.
    for (std::size_t i = 0; i < opaque_.size();) {
        std::size_t j = i + 1;
        while (j < opaque_.size() && opaque_[j].mesh == opaque_[i].mesh &&
               opaque_[j].castShadows == opaque_[i].castShadows && opaque_[j].moving == opaque_[i].moving)
            ++j;
        if (opaque_[i].castShadows && opaque_[i].moving == moving) {
            // What moves is drawn into its map every frame, through the simpler caster when the model has
            // one.
            DrawRun(moving ? opaque_[i].mesh->Caster() : *opaque_[i].mesh, i, j - i);
            ++stats_.shadowDraws;
        }
        i = j;
    }
}

void GlRenderer::BeginShadowPass(const Mat4& lightViewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides, so thin and open models cast too; the offset keeps faces
    // from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowShader_->Use();
    shadowShader_->Set("uLightViewProjection", lightViewProjection);
}

void GlRenderer::EndShadowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    glViewport(0, 0, width_, height_);
}

std::uint64_t GlRenderer::MovingCastersHash(const Mat4& lightViewProjection) const {
    PictureHash moving;
    bool any = false;
    moving.Add(lightViewProjection);
    for (const DrawItem& item : opaque_)
        if (item.castShadows && item.moving) {
            moving.Add(item.mesh);
            moving.Add(item.model);
            any = true;
        }
    return any ? moving.value : 0;
}

void GlRenderer::StartMovingShadows(const Light& light) {
    // Whatever moves casts into a map of its own, drawn whenever a moving
    // caster has moved since it was last drawn. It is drawn before the rest
    // of the frame is worked out and handed to the rasteriser at once: a
    // software driver then draws it while this thread plans the frame,
    // instead of holding the frame up where the map is first sampled.
    const Mat4 lightViewProjection = LightViewProjection(light);
    const std::uint64_t hash = MovingCastersHash(lightViewProjection);
    if (hash == movingShadowHash_) return;
    movingShadowHash_ = hash;
    if (hash == 0) return;
    // Read before the map is drawn, or the read would wait for it.
    WindowHoldsLastFrame();
    UploadInstances();
    BeginShadowPass(lightViewProjection);
    shadowMap_->BeginWrite();
    // Only the faces towards the light: whatever moves is a closed model
    // whose lit side outlines its shadow.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    DrawCasters(true);
    glDisable(GL_CULL_FACE);
    EndShadowPass();
    glFlush();
}

void GlRenderer::DrawShadows(const Mat4& lightViewProjection, const Light& light) {
    // The still casters are drawn into their own map only when the still
    // picture or the light's box changes. A board at rest costs no shadow
    // pass at all.
    PictureHash hash;
    hash.Add(stillSignature_);
    hash.Add(lightViewProjection);
    if (hash.value != staticShadowHash_) {
        staticShadowHash_ = hash.value;
        BeginShadowPass(lightViewProjection);
        staticShadowMap_->BeginWrite();
        DrawCasters(false);
        ++stats_.staticShadowRedraws;
        EndShadowPass();
    }
    sampledShadowMap_ = staticShadowMap_.get();
    // Drawn at the start of the frame, unless this is a frame drawn again
    // (an enlarged shot) with nothing moved since.
    StartMovingShadows(light);
    movingShadowMap_ = movingShadowHash_ != 0 ? shadowMap_.get() : nullptr;
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, std::size_t firstInstance, Subset subset,
                           const FrameView& view, const std::vector<std::uint8_t>* only) {
    // Nothing to draw binds nothing: binding the moving shadows' map again
    // after another program used it makes a software driver wait for the
    // frame so far.
    const bool any = std::any_of(items.begin(), items.end(), [&](const DrawItem& item) {
        const std::size_t i = static_cast<std::size_t>(&item - items.data());
        return (subset == Subset::All || subset == Subset::OneByOne ||
                item.moving == (subset == Subset::Moving)) &&
               (!only || (*only)[i]);
    });
    if (!any) return;
    const Light* light = view.light;
    litShader_->Use();
    litShader_->Set("uViewProjection", view.viewProjection);
    litShader_->Set("uLightViewProjection", view.lightViewProjection);
    const Vec3 lightDir =
        light ? glm::normalize(light->gameObject().Forward()) : glm::normalize(Vec3(0.3f, -1, 0.4f));
    const Rgba lc = light ? light->color : Rgba{1, 1, 1, 1};
    const float intensity = light ? light->intensity : 1.0f;
    litShader_->Set("uLightDirection", lightDir);
    litShader_->Set("uLightColor", Vec3(lc.r, lc.g, lc.b) * intensity);
    litShader_->Set("uAmbient", light ? light->ambient : 0.6f);
    litShader_->Set("uShadowStrength", light ? light->shadowStrength : 0.0f);
    litShader_->Set("uShadows", sampledShadowMap_ && light ? 1 : 0);
    litShader_->Set("uShadowTexel",
                    staticShadowMap_ ? 1.0f / static_cast<float>(staticShadowMap_->Size()) : 0.0f);
    litShader_->Set("uEye", view.eye);
    litShader_->Set("uTexture", 0);
    litShader_->Set("uShadowMap", 1);
    if (sampledShadowMap_) sampledShadowMap_->BindForSampling(1);
    // The still layer holds the still shadows only; the moving ones are laid over it afterwards.
    const bool withMoving = movingShadowMap_ && subset != Subset::Still;
    if (withMoving) movingShadowMap_->BindForSampling(2);
    litShader_->Set("uMovingShadowMap", 2);
    litShader_->Set("uMovingShadows", withMoving ? 1 : 0);
    litShader_->Set("uLitInAlpha", subset == Subset::Still ? 1 : 0);
    const bool runs = subset != Subset::OneByOne;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        if (runs)
            while (j < items.size() && items[j].mesh == items[i].mesh &&
                   items[j].texture == items[i].texture && items[j].moving == items[i].moving &&
                   (!only || (*only)[j] == (*only)[i]))
                ++j;
        const bool wanted = (subset == Subset::All || subset == Subset::OneByOne ||
                             items[i].moving == (subset == Subset::Moving)) &&
                            (!only || (*only)[i]);
        if (wanted) {
            items[i].texture->Bind(0);
            DrawRun(*items[i].mesh, firstInstance + i, j - i);
            ++stats_.meshDraws;
        }
        i = j;
    }
}

void GlRenderer::ClearOnly(const Screen& screen, const Rgba& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Render(World& world, const Screen& screen) {
    if (!valid_) return;
    stats_ = {};
    ++frame_;
    // A window made larger or smaller (fullscreen, a resize) would show the
    // kept picture at its old size, so the new size is drawn; a few frames
    // running, since a driver may hand out the resized buffer only after a
    // frame or two.
    const bool resized = width_ != screen.width || height_ != screen.height;
    constexpr int kFramesDrawnAfterResize = 3;
    redrawAfterResize_ = resized ? kFramesDrawnAfterResize : std::max(0, redrawAfterResize_ - 1);
    width_ = screen.width;
    height_ = screen.height;
    if (resized) stillLayerHash_ = 0;
    PrepareTarget();
    Camera* camera = world.FindFirst<Camera>();
    Light* light = world.FindFirst<Light>();
    opaque_.clear();
    transparent_.clear();
    windowStampRead_ = false;
    if (camera) CollectItems(world, camera->gameObject().Position());
    if (camera && light && shadowMap_) StartMovingShadows(*light);
    const int particles = camera ? particles_->Collect(world) : 0;
    const std::uint64_t ui = ui_->Build(world);
    // A picture that would come out the same as the last one is not drawn
    // again: the kept frame is shown once more, as on a board at rest.
    const std::uint64_t signature = FrameSignature(camera, light, ui);
    // A capture, particles in flight, or a long while since the last drawing
    // (the desktop may have lost the window's picture) all draw anyway.
    constexpr int kMostFramesKept = 30;
    reused_ = redrawAfterResize_ == 0 && particles == 0 && signature == lastSignature_ &&
              Display::PendingCaptures().empty() && framesKept_ < kMostFramesKept;
    if (reused_) {
        ++framesKept_;
        stats_.reusedFrames = 1;
        ForgetGoneRenderers();
        return;
    }
    framesKept_ = 0;
    lastSignature_ = signature;
    frameUi_ = ui;
    increment_.reset();
    layeredFrame_ = false;
    if (camera) {
        DrawScene(*camera, light);
        stats_.particles = particles;
    } else {
        BeginFrameTarget();
        DrawBackground(nullptr);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    stats_.uiQuads = increment_ ? ui_->Draw(increment_->rects, width_, height_) : ui_->Draw();
    MarkFrame();
    // An enlarged shot drawn below draws the frame whole.
    increment_.reset();
    ResolveTarget();
    ForgetGoneRenderers();
    WriteRequestedCaptures(camera, light);
}

void GlRenderer::DrawScene(const Camera& camera, const Light* light) {
    FrameView view;
    view.light = light;
    view.eye = camera.gameObject().Position();
    view.lightViewProjection = light ? LightViewProjection(*light) : Mat4(1.0f);
    overLastFrame_ =
        stillLayer_ && !target_ && stillSignature_ == stillLayerHash_ && CanDrawOverLastFrame(view);
    UploadInstances();
    sampledShadowMap_ = movingShadowMap_ = nullptr;
    if (shadowMap_ && light) DrawShadows(view.lightViewProjection, *light);
    const Mat4 cameraView = camera.View();
    const Mat4 projection =
        camera.Projection(static_cast<float>(width_) / static_cast<float>(std::max(1, height_)));
    view.viewProjection = projection * cameraView;
    if (!DrawThroughStillLayer(camera, view, cameraView, projection)) {
        BeginFrameTarget();
        DrawBackground(&camera);
        BeginOpaque();
        DrawItems(opaque_, 0, Subset::All, view);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, opaque_.size(), Subset::OneByOne, view,
              increment_ ? &increment_->transparent : nullptr);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    particles_->Draw(cameraView, projection);
}

void GlRenderer::BeginFrameTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::BeginOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The z-flip of the view turns the world's counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
}

bool GlRenderer::DrawThroughStillLayer(const Camera& camera, const FrameView& view, const Mat4& cameraView,
                                       const Mat4& projection) {
    // Multisampled frames are drawn whole: a GPU that smooths edges has the
    // speed to spare, and a multisampled layer could not be read back per pixel.
    if (!stillLayer_ || target_) return false;
    bool layerRedrawn = false;
    if (stillSignature_ != stillLayerHash_) {
        if (!stillLayer_->BeginWrite(width_, height_, StillArea(view))) {
            stillLayer_.reset();
            return false;
        }
        DrawBackground(&camera);
        BeginOpaque();
        DrawItems(opaque_, 0, Subset::Still, view);
        stillLayerHash_ = stillSignature_;
        ++stats_.stillLayerRedraws;
        layerRedrawn = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    MeasureOverlays(view, cameraView, projection);
    if (!layerRedrawn && overLastFrame_) increment_ = PlanIncrement();
    const bool shadows = movingShadowMap_ && view.light;
    if (increment_) {
        // Only what changed since the last frame is drawn again: the still
        // picture where it was uncovered or is covered anew, with depth only
        // where models or particles are drawn, and those models over it.
        ++stats_.incrementalFrames;
        stats_.redrawnShare = static_cast<float>(increment_->color.Share());
        stats_.redrawnRects = static_cast<int>(increment_->rects.size());
        // The shaded part first: the moving shadows' map is the frame's one
        // texture still being drawn, and the driver waits for it the first
        // time it is bound; bound before anything else of the frame is
        // drawn, that wait holds up nothing else. The copies then leave the
        // shaded colour alone.
        const ScreenCover& shaded = increment_->shade;
        if (shadows) stillLayer_->ShadeMovingShadow(MovingShadowOver(view), shaded.Rects());
        ScreenCover depthAndColor = increment_->depth, colorOnly = increment_->color;
        ScreenCover depthOnly(width_, height_, kShadeTile);
        if (shadows) {
            depthOnly = increment_->depth;
            depthOnly.KeepShared(shaded);
            depthAndColor.Remove(shaded);
            colorOnly.Remove(shaded);
        }
        colorOnly.Remove(increment_->depth);
        // The shaded part's background around the layer's area (no shadow
        // falls there), then the copies.
        if (shadows) RestoreStill(camera, shaded.Rects(), false, true, false);
        RestoreStill(camera, depthAndColor.Rects(), true);
        RestoreStill(camera, depthOnly.Rects(), true, false);
        RestoreStill(camera, colorOnly.Rects(), false);
        BeginOpaque();
        DrawItems(opaque_, 0, Subset::Moving, view, &increment_->opaque);
    } else {
        // Every pixel's colour and depth is set anew: no clear needed.
        stats_.redrawnShare = 1.0f;
        RestoreStill(camera, {PixelRect{0, 0, width_, height_}}, true);
        if (shadows) stillLayer_->ShadeMovingShadow(MovingShadowOver(view), MovingShadowRects());
        BeginOpaque();
        DrawItems(opaque_, 0, Subset::Moving, view);
    }
    RememberOverlays(view);
    layeredFrame_ = true;
    return true;
}

void GlRenderer::RestoreStill(const Camera& camera, const std::vector<PixelRect>& rects, bool withDepth,
                              bool withColor, bool insideArea) {
    // The layer holds the still models' part of the screen; around it there
    // is only background, at the far depth the layer gives it.
    const PixelRect& area = stillLayer_->Area();
    std::vector<PixelRect> around;
    for (const PixelRect& r : rects)
        for (const PixelRect& out : r.Outside(area))
            around.push_back(out);
    if (!around.empty()) {
        glEnable(GL_SCISSOR_TEST);
        if (!withColor) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const PixelRect& r : around) {
            glScissor(r.x, r.y, r.width, r.height);
            DrawBackground(&camera, withDepth);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
    }
    if (insideArea) stillLayer_->CopyOut(rects, withDepth, withColor);
}

PixelRect GlRenderer::StillArea(const FrameView& view) const {
    // What the still models' boxes cover on the screen (the whole screen
    // when one reaches behind the eye).
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const DrawItem& item : opaque_) {
        if (item.moving) continue;
        const PixelRect box = ScreenBox(item, view);
        if (box.Empty()) continue;
        x0 = std::min(x0, box.x);
        y0 = std::min(y0, box.y);
        x1 = std::max(x1, box.x + box.width);
        y1 = std::max(y1, box.y + box.height);
    }
    // Nothing still on screen: a layer of one pixel, background around it.
    if (x1 <= x0 || y1 <= y0) return PixelRect{0, 0, 1, 1};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

PixelRect GlRenderer::ScreenBox(const DrawItem& item, const FrameView& view) const {
    const Vec2 size(static_cast<float>(width_), static_cast<float>(height_));
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? item.mesh->BoundsMax().x : item.mesh->BoundsMin().x,
                         (i & 2) ? item.mesh->BoundsMax().y : item.mesh->BoundsMin().y,
                         (i & 4) ? item.mesh->BoundsMax().z : item.mesh->BoundsMin().z);
        const glm::vec4 clip = view.viewProjection * item.model * glm::vec4(local, 1.0f);
        if (clip.w <= 1e-4f) return PixelRect{0, 0, width_, height_};
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    // A pixel more each side for the rasteriser's rounding.
    lo = glm::clamp(glm::floor(lo) - 1.0f, Vec2(0.0f), size);
    hi = glm::clamp(glm::ceil(hi) + 1.0f, Vec2(0.0f), size);
    return PixelRect{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                     static_cast<int>(hi.y - lo.y)};
}

PixelRect GlRenderer::ShadowBox(const DrawItem& item, const FrameView& view) const {
    // Where a moving caster can shade: its box, and that box slid along the
    // light down to the floor, as the camera sees them.
    const Vec3 dir = glm::normalize(view.light->gameObject().Forward());
    if (dir.y > -0.05f) return PixelRect{0, 0, width_, height_};
    constexpr float kFloor = -0.1f;
    const Vec2 size(static_cast<float>(width_), static_cast<float>(height_));
    Vec2 lo(1e9f), hi(-1e9f);
    bool behind = false;
    auto include = [&](const Vec3& p) {
        const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
        behind = behind || clip.w <= 1e-4f;
        const Vec2 pixel = (Vec2(clip) / std::max(clip.w, 1e-4f) * 0.5f + 0.5f) * size;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    };
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? item.mesh->BoundsMax().x : item.mesh->BoundsMin().x,
                         (i & 2) ? item.mesh->BoundsMax().y : item.mesh->BoundsMin().y,
                         (i & 4) ? item.mesh->BoundsMax().z : item.mesh->BoundsMin().z);
        const Vec3 p(item.model * glm::vec4(local, 1.0f));
        include(p);
        include(p + dir * ((kFloor - p.y) / dir.y));
    }
    if (behind) return PixelRect{0, 0, width_, height_};
    // A few pixels more for the soft edge.
    constexpr float kMargin = 3.0f;
    const Vec2 a = glm::clamp(lo - kMargin, Vec2(0.0f), size), b = glm::clamp(hi + kMargin, Vec2(0.0f), size);
    return PixelRect{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(std::ceil(b.x - a.x)),
                     static_cast<int>(std::ceil(b.y - a.y))};
}

void GlRenderer::MeasureOverlays(const FrameView& view, const Mat4& cameraView, const Mat4& projection) {
    const bool shadows = shadowMap_ && view.light;
    for (DrawItem& item : opaque_) {
        if (!item.moving) continue;
        item.box = ScreenBox(item, view);
        item.shadowBox = shadows && item.castShadows ? ShadowBox(item, view) : PixelRect{};
    }
    for (DrawItem& item : transparent_)
        item.box = ScreenBox(item, view);
    particleBoxes_ = particles_->ScreenBoxes(cameraView, projection, width_, height_);
}

bool GlRenderer::CanDrawOverLastFrame(const FrameView& view) {
    // Anything that may have changed the picture beyond the models drawn
    // over the still layer, or a window that no longer holds the last frame,
    // has the frame drawn whole.
    if (drawWholeNext_ || markToken_ == 0 || redrawAfterResize_ > 0 || !Display::PendingCaptures().empty())
        return false;
    if (frameUi_ != lastUi_ || view.lightViewProjection != lastLightViewProjection_) return false;
    if (!WindowHoldsLastFrame()) {
        ++stats_.markMismatches;
        return false;
    }
    return true;
}

bool GlRenderer::WindowHoldsLastFrame() {
    // Read once a frame, before anything of it is drawn: reading the window
    // back then waits for nothing.
    if (!windowStampRead_) {
        windowStampRead_ = true;
        windowHeldLastFrame_ = false;
        if (stillLayer_ && !target_ && markToken_ != 0) {
            if (options_.windowKeepsFrames) return windowHeldLastFrame_ = true;
            glReadBuffer(GL_BACK);
            windowHeldLastFrame_ = stillLayer_->HoldsMark(markToken_);
        }
    }
    return windowHeldLastFrame_;
}

std::optional<GlRenderer::Increment> GlRenderer::PlanIncrement() const {
    Increment plan{
        ScreenCover(width_, height_, kShadeTile),          ScreenCover(width_, height_, kShadeTile),
        ScreenCover(width_, height_, kShadeTile),          std::vector<std::uint8_t>(opaque_.size(), 0),
        std::vector<std::uint8_t>(transparent_.size(), 0), {}};
    std::unordered_set<const MeshRenderer*> present;
    // A model that changed is drawn again, over the still picture where it
    // is now and where it was, shadows included.
    auto note = [&](const DrawItem& item, std::uint8_t& drawn) {
        present.insert(item.source);
        PictureHash look;
        AddItem(look, item);
        const auto last = lastOverlays_.find(item.source);
        if (last != lastOverlays_.end() && last->second.look == look.value) return;
        drawn = 1;
        plan.color.Add(item.box);
        plan.color.Add(item.shadowBox);
        if (last == lastOverlays_.end()) return;
        plan.color.Add(last->second.box);
        plan.color.Add(last->second.shadowBox);
    };
    for (std::size_t i = 0; i < opaque_.size(); ++i)
        if (opaque_[i].moving) note(opaque_[i], plan.opaque[i]);
    for (std::size_t i = 0; i < transparent_.size(); ++i)
        note(transparent_[i], plan.transparent[i]);
    // Gone since: uncovered.
    for (const auto& [source, overlay] : lastOverlays_)
        if (!present.contains(source)) {
            plan.color.Add(overlay.box);
            plan.color.Add(overlay.shadowBox);
        }
    for (const PixelRect& r : particleBoxes_)
        plan.color.Add(r);
    for (const PixelRect& r : lastParticleBoxes_)
        plan.color.Add(r);
    // A model that did not change but reaches into what is drawn again is
    // drawn again whole, and what it covers with it, until nothing more joins.
    for (bool grew = true; grew;) {
        grew = false;
        auto join = [&](const DrawItem& item, std::uint8_t& drawn) {
            if (drawn || !plan.color.Touches(item.box)) return;
            drawn = 1;
            plan.color.Add(item.box);
            grew = true;
        };
        for (std::size_t i = 0; i < opaque_.size(); ++i)
            if (opaque_[i].moving) join(opaque_[i], plan.opaque[i]);
        for (std::size_t i = 0; i < transparent_.size(); ++i)
            join(transparent_[i], plan.transparent[i]);
    }
    if (plan.color.Share() > kMostRedrawnShare) return std::nullopt;
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        if (!opaque_[i].moving) continue;
        if (plan.opaque[i]) plan.depth.Add(opaque_[i].box);
        plan.shade.Add(opaque_[i].shadowBox);
    }
    for (std::size_t i = 0; i < transparent_.size(); ++i)
        if (plan.transparent[i]) plan.depth.Add(transparent_[i].box);
    for (const PixelRect& r : particleBoxes_)
        plan.depth.Add(r);
    plan.shade.KeepShared(plan.color);
    plan.rects = plan.color.Rects();
    return plan;
}

void GlRenderer::RememberOverlays(const FrameView& view) {
    lastOverlays_.clear();
    auto remember = [&](const DrawItem& item) {
        PictureHash look;
        AddItem(look, item);
        lastOverlays_[item.source] = Overlay{look.value, item.box, item.shadowBox};
    };
    for (const DrawItem& item : opaque_)
        if (item.moving) remember(item);
    for (const DrawItem& item : transparent_)
        remember(item);
    lastParticleBoxes_ = particleBoxes_;
    lastLightViewProjection_ = view.lightViewProjection;
}

void GlRenderer::MarkFrame() {
    if (!layeredFrame_) {
        markToken_ = 0;
        return;
    }
    markToken_ = NextMarkToken();
    // Without a stamp there is no knowing the window still holds this frame: the next is drawn whole.
    if (!options_.windowKeepsFrames && !stillLayer_->Mark(markToken_)) markToken_ = 0;
    lastUi_ = frameUi_;
    drawWholeNext_ = false;
}

MovingShadow GlRenderer::MovingShadowOver(const FrameView& view) const {
    const Light& light = *view.light;
    MovingShadow shadow;
    shadow.map = movingShadowMap_;
    shadow.inverseViewProjection = glm::inverse(view.viewProjection);
    shadow.lightViewProjection = view.lightViewProjection;
    shadow.strength = light.shadowStrength;
    // The lit shader's terms for a face looking up, in grey.
    const Vec3 toLight = -glm::normalize(light.gameObject().Forward());
    const float diffuse = std::clamp((toLight.y + 0.25f) / 1.25f, 0.0f, 1.0f);
    const float brightness = (light.color.r + light.color.g + light.color.b) / 3.0f * light.intensity;
    shadow.ambientShare = light.ambient;
    shadow.directShare = brightness * diffuse * (1.0f - light.ambient * 0.5f);
    return shadow;
}

std::vector<PixelRect> GlRenderer::MovingShadowRects() const {
    // One rectangle a caster keeps the shaded area to a few cells even when
    // bricks move all over the board; their cover is shaded once where many overlap.
    ScreenCover cover(width_, height_, kShadeTile);
    for (const DrawItem& item : opaque_)
        if (item.moving && item.castShadows) cover.Add(item.shadowBox);
    return cover.Rects();
}

void GlRenderer::WriteRequestedCaptures(const Camera* camera, const Light* light) {
    for (const Display::CaptureRequest& r : Display::TakeCaptureRequests()) {
        Bitmap image = r.supersize > 1 ? RenderEnlarged(camera, light, r.supersize) : CaptureImage();
        if (image.Empty()) {
            Log::Warning("Cannot draw the screenshot " + r.path + " at " + std::to_string(r.supersize) +
                         " times the screen; taken at the screen's size");
            image = CaptureImage();
        }
        if (!ImageFile::SavePng(r.path, image)) Log::Warning("Cannot write the screenshot " + r.path);
    }
}

Bitmap GlRenderer::RenderEnlarged(const Camera* camera, const Light* light, int scale) {
    const int width = width_ * scale, height = height_ * scale;
    GLint most = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
    if (width <= 0 || height <= 0 || width > most || height > most) return {};
    auto drawn = std::make_unique<FrameTarget>(width, height, 4);
    FrameTarget resolved(width, height, 0);
    if (!drawn->Complete() || !resolved.Complete()) return {};
    // The frame's own path, pointed at the big buffer: the still layer is
    // left out (it holds the screen-sized picture) because a target is set.
    std::swap(target_, drawn);
    const int screenWidth = width_, screenHeight = height_;
    width_ = width;
    height_ = height;
    if (camera) {
        DrawScene(*camera, light);
    } else {
        BeginFrameTarget();
        DrawBackground(nullptr);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ui_->Draw();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.Framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.Framebuffer());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    Bitmap image = ReadPixels(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::swap(target_, drawn);
    width_ = screenWidth;
    height_ = screenHeight;
    glViewport(0, 0, width_, height_);
    return image;
}

bool GlRenderer::Capture(const std::string& pngPath) {
    return ImageFile::SavePng(pngPath, CaptureImage());
}

Bitmap GlRenderer::CaptureImage() {
    if (width_ <= 0 || height_ <= 0) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return ReadPixels(width_, height_);
}

Bitmap GlRenderer::ReadPixels(int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows run from the bottom; PNG rows from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}
