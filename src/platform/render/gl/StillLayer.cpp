/*
 * Keeps a picture of the unmoving scene, colour and depth, in an off-screen framebuffer and puts
 * pieces of it back on the screen. BeginWrite sizes that buffer and leaves it bound; once the
 * caller has bound its own target again, CopyOut restores the given rectangles and
 * ShadeMovingShadow then darkens them. Both cut their rectangles to the stored area and draw
 * through DrawRects. Mark and HoldsMark reuse the copy program to stamp a frame and recognise it
 * later. On leaving, the passes set GL state to fixed values and do not restore what they found.
 */
#include "platform/render/gl/StillLayer.h"

#include "platform/core/Log.h"
#include "platform/render/gl/DepthOverwrite.h"
#include "platform/render/gl/GlFeatures.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShadowMap.h"

#include <epoxy/gl.h>

#include <array>
#include <string>

namespace {
// Rectangles of pixels, two triangles each: one draw covers every
// rectangle of a pass, however many there are.
const char* kRectsVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
uniform vec2 uViewport;
void main() { gl_Position = vec4(aPixel / uViewport * 2.0 - 1.0, 0.0, 1.0); }
)";

// Subtracting uOrigin turns a screen pixel into a texel: with the area starting at (100, 50),
// pixel (120, 60) reads texel (20, 10). Alpha goes out as 1 because the layer's alpha is light,
// not coverage.
const char* kCopyFragment = R"(#version 330 core
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform ivec2 uOrigin; // where the layer's first texel is on the screen
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
    fragColor = vec4(texelFetch(uColor, p, 0).rgb, 1.0);
    gl_FragDepth = texelFetch(uDepth, p, 0).r;
}
)";

// The stored colour already carries the still shadow, so it is scaled by new light over old light,
// and min lets the darker shadow win. With ambient 0.4, direct 0.6, strength 0.5, still.a 1 and
// moving 0, before is 1, after is 0.5 and the ratio is 0.7; where still.a is already 0 the ratio
// stays 1. The floor of 1e-3 keeps the division finite when both shares are 0.
const char* kShadeFragment = R"(
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform sampler2DShadow uMovingShadowMap;
// From the screen's clip space straight to the light's: the light's
// projection is orthographic, so the division by w can wait until the end.
uniform mat4 uScreenToLight;
uniform vec2 uViewport;
uniform float uShadowStrength;
uniform float uAmbientShare;
uniform float uDirectShare;
uniform ivec2 uOrigin;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
    vec4 still = texelFetch(uColor, p, 0);
    vec4 ndc = vec4(gl_FragCoord.xy / uViewport * 2.0 - 1.0, texelFetch(uDepth, p, 0).r * 2.0 - 1.0, 1.0);
    vec4 light = uScreenToLight * ndc;
    vec3 l = light.xyz / light.w * 0.5 + 0.5;
    float moving = l.z > 1.0 ? 1.0 : ShadowTap(uMovingShadowMap, l);
    float before = mix(1.0, still.a, uShadowStrength);
    float after = mix(1.0, min(still.a, moving), uShadowStrength);
    float ratio = (uAmbientShare + uDirectShare * after) / max(uAmbientShare + uDirectShare * before, 1e-3);
    fragColor = vec4(still.rgb * ratio, 1.0);
}
)";
} // namespace

StillLayer::StillLayer() {
    std::string error;
    copy_ = std::make_unique<ShaderProgram>(kRectsVertex, kCopyFragment, error);
    // GLSL wants the version line first, so it is put ahead of the sampling code here and
    // kShadeFragment carries none.
    const std::string shade = std::string("#version 330 core\n") + ShadowMap::SamplingGlsl() + kShadeFragment;
    shade_ = std::make_unique<ShaderProgram>(kRectsVertex, shade.c_str(), error);
    if (!Valid()) Log::Warning("The still board is drawn every frame: " + error);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glEnableVertexAttribArray(0);
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so corners_ has
    // to be bound before it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindVertexArray(0);
}

StillLayer::~StillLayer() {
    Release();
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    if (markMask_) glDeleteTextures(1, &markMask_);
    if (markBits_[0]) glDeleteTextures(2, markBits_);
}

// Nothing clears failed_, so one incomplete framebuffer turns the layer off for the life of the
// object.
bool StillLayer::Valid() const {
    return copy_->Valid() && shade_->Valid() && !failed_;
}

// Zeroing the names lets a second call do nothing and makes the next BeginWrite build a new layer.
void StillLayer::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

namespace {
// The full-screen triangle winds one way, and the models drawn before it
// (the layer's own redraw among them) may leave the other way culled: the
// pass would then draw nothing and leave the last frame's picture in place.
void NoCulling() {
    glDisable(GL_CULL_FACE);
}

// Leaves the new texture bound to the active unit, which Mark relies on when it fills markMask_.
// The contents are undefined until cleared or uploaded. The filters matter even for texelFetch:
// the default minifying filter expects mipmaps, and without them the texture would be incomplete.
unsigned MakeTexture(GLint format, GLenum layout, GLenum type, int width, int height) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}
} // namespace

bool StillLayer::BeginWrite(int screenWidth, int screenHeight, const PixelRect& area) {
    if (!Valid()) return false;
    // A layer a little larger than the area serves: the area shifts by a
    // brick or so whenever one starts or stops moving at the board's edge,
    // and making the layer anew each time would cost those frames.
    const auto fits = [](int need, int have) { return need <= have && need * 4 >= have * 3; };
    // A side 400 texels long serves needs from 300 to 400; 299 or 401 makes a new layer. The lower
    // bound gives memory back once the area has shrunk by more than a quarter.
    if (!fbo_ || !fits(area.width, width_) || !fits(area.height, height_)) {
        Release();
        color_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, area.width, area.height);
        depth_ =
            MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, area.width, area.height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("No off-screen buffer for the still board; it is drawn every frame");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            failed_ = true;
            return false;
        }
        width_ = area.width;
        height_ = area.height;
    }
    // Set on each call, also when the old textures serve, because the area can move without
    // changing size. The later passes take their origin from area_ and their pixel scale from
    // screen_, and so does Mark for its scale.
    area_ = area;
    screen_ = Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The whole screen's viewport, moved so that the area lands on the
    // layer: every pixel inside gets what a full-screen layer would hold.
    glViewport(-area.x, -area.y, screenWidth, screenHeight);
    // Alpha 1 means fully lit, so background starts without a still shadow. glClear obeys the
    // depth mask: a pass that left depth writes off would keep the old depth here.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The layer stays bound, so the caller has to bind its own target before CopyOut or
    // ShadeMovingShadow, which sample these same textures.
    return true;
}

void StillLayer::CopyOut(const std::vector<PixelRect>& rects, bool withDepth, bool withColor) {
    if (rects.empty() || (!withDepth && !withColor)) return;
    NoCulling();
    if (!withColor) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    SetDepthOverwrite(withDepth);
    copy_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    copy_->Set("uColor", 0);
    copy_->Set("uDepth", 1);
    copy_->Set("uOrigin", glm::ivec2(area_.x, area_.y));
    DrawRects(*copy_, InsideArea(rects));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
}

namespace {
// Eight pixels, one bit in each of their red, green and blue.
constexpr int kMarkPixels = 8;
// A token counts only by its low 24 bits: 0x1000001 and 0x0000001 leave the same stamp.
constexpr int kMarkBits = kMarkPixels * 3;
} // namespace

// The active texture unit must be 0, where uColor reads. The rectangle starts at pixel (0, 0), the
// spot HoldsMark reads back.
void StillLayer::DrawMarkPass(unsigned op, unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glLogicOp(op);
    DrawRects(*copy_, {PixelRect{0, 0, kMarkPixels, 1}});
}

// Dropping what lies outside the area keeps the shaders from fetching texels the layer does not
// have, for which texelFetch gives undefined values.
std::vector<PixelRect> StillLayer::InsideArea(const std::vector<PixelRect>& rects) const {
    std::vector<PixelRect> inside;
    inside.reserve(rects.size());
    for (const PixelRect& r : rects)
        if (const PixelRect in = r.Intersection(area_); !in.Empty()) inside.push_back(in);
    return inside;
}

void StillLayer::DrawRects(ShaderProgram& program, const std::vector<PixelRect>& rects) {
    if (rects.empty()) return;
    cornerScratch_.clear();
    for (const PixelRect& r : rects) {
        const Vec2 a(static_cast<float>(r.x), static_cast<float>(r.y));
        const Vec2 b(static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height));
        // Two triangles share the diagonal from a to b: a rectangle at (2, 3), 4 wide and 5 high,
        // has a at (2, 3) and b at (6, 8).
        cornerScratch_.insert(cornerScratch_.end(), {a, Vec2(b.x, a.y), b, a, b, Vec2(a.x, b.y)});
    }
    // The rectangles are the screen's pixels, drawn into the screen.
    program.Set("uViewport", screen_);
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and glBufferData writes to whatever is bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cornerScratch_.size() * sizeof(Vec2)),
                 cornerScratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cornerScratch_.size()));
    glBindVertexArray(0);
}

bool StillLayer::Mark(std::uint32_t token) {
    // The stamp is folded in by logic operations, which WebGL 2 lacks; a page keeps its frames
    // instead (GlRendererOptions::windowKeepsFrames).
    if (!copy_->Valid() || !GlFeatures::OfCurrentContext().desktop) return false;
    // The copy program reads texel (x, y) for pixel (x, y): fed the small
    // mark textures it writes the stamp's values, which the logic operations
    // then fold into the low bits of what the frame drew there.
    if (!markMask_) {
        // 0xFE keeps all but the lowest bit: a colour of 0x57 becomes 0x56, and a stamp bit of 1
        // makes it 0x57 again. The copy shader puts out alpha 1 in both passes, so AND leaves the
        // target's alpha alone and OR fills it.
        std::array<std::uint8_t, kMarkPixels * 4> mask{};
        for (int i = 0; i < kMarkPixels * 4; ++i)
            mask[static_cast<std::size_t>(i)] = (i % 4 == 3) ? 0xFF : 0xFE;
        markMask_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kMarkPixels, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMarkPixels, 1, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
        for (unsigned& t : markBits_)
            t = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kMarkPixels, 1);
    }
    // Bit b goes to pixel b / 3, channel b % 3: bit 7 lands in the green of pixel 2, at byte 9.
    // HoldsMark unpacks the same layout, so the two must change together.
    std::array<std::uint8_t, kMarkPixels * 4> bits{};
    for (int b = 0; b < kMarkBits; ++b)
        bits[static_cast<std::size_t>(b / 3 * 4 + b % 3)] = (token >> b) & 1u;
    const unsigned bitsTexture = markBits_[nextMarkBits_];
    nextMarkBits_ = 1 - nextMarkBits_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bitsTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMarkPixels, 1, GL_RGBA, GL_UNSIGNED_BYTE, bits.data());
    NoCulling();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_LOGIC_OP);
    copy_->Use();
    copy_->Set("uColor", 0);
    copy_->Set("uDepth", 1);
    copy_->Set("uOrigin", glm::ivec2(0, 0));
    // The copy shader fetches uDepth here too, but with depth writes off the value goes nowhere.
    // Unit 0 becomes active again for DrawMarkPass.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
    // The mask has to come first: after the OR it would wipe the stamp just written.
    DrawMarkPass(GL_AND, markMask_);
    DrawMarkPass(GL_OR, bitsTexture);
    glLogicOp(GL_COPY);
    glDisable(GL_COLOR_LOGIC_OP);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return true;
}

bool StillLayer::HoldsMark(std::uint32_t token) const {
    std::array<std::uint8_t, kMarkPixels * 4> pixels{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kMarkPixels, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::uint32_t read = 0;
    for (int b = 0; b < kMarkBits; ++b)
        read |= static_cast<std::uint32_t>(pixels[static_cast<std::size_t>(b / 3 * 4 + b % 3)] & 1u) << b;
    // Mark never stores the token's bits above 23, so they are dropped before comparing.
    return read == (token & ((1u << kMarkBits) - 1));
}

void StillLayer::ShadeMovingShadow(const MovingShadow& shadow, const std::vector<PixelRect>& rects) {
    if (!shadow.map || rects.empty()) return;
    NoCulling();
    // Without a depth test this pass overwrites whatever the rectangles hold, so it has to follow
    // CopyOut and come before the moving models.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    shade_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    shadow.map->BindForSampling(2);
    shade_->Set("uColor", 0);
    shade_->Set("uDepth", 1);
    shade_->Set("uMovingShadowMap", 2);
    // The right-hand matrix applies first: from the screen's clip space to the world, then on to
    // the light's clip space.
    shade_->Set("uScreenToLight", shadow.lightViewProjection * shadow.inverseViewProjection);
    shade_->Set("uOrigin", glm::ivec2(area_.x, area_.y));
    shade_->Set("uShadowTexel", 1.0f / static_cast<float>(shadow.map->Size()));
    shade_->Set("uShadowStrength", shadow.strength);
    shade_->Set("uAmbientShare", shadow.ambientShare);
    shade_->Set("uDirectShare", shadow.directShare);
    // Outside the area is only background, which no shadow darkens.
    DrawRects(*shade_, InsideArea(rects));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
}
