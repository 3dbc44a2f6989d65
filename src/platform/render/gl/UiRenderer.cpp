/*
 * Turns the canvases of a world into batches of quads and draws them over the current framebuffer.
 * Build collects the batches, keeps them until the next Build and returns a hash of what they
 * hold; either form of Draw may then run, repeatedly if need be, on that stored result. Both go
 * through DrawClipped, which sets the GL state and hands each batch to DrawBatch. All batches
 * share one vertex buffer, refilled for each of them, and one index buffer that only grows.
 */
#include "platform/render/gl/UiRenderer.h"

#include "platform/content/Material.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Texture.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTree.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Plain quads multiply texture and colour; text goes by distance. A positive uFaceDilate lowers
// the threshold and fattens the glyph: 0.2 moves the face from 0.5 to 0.4, and an outline width of
// 0.2 then reaches out to 0.3. w follows the rate at which the distance changes per pixel, so
// edges stay about equally soft at different sizes.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uText;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform float uFaceDilate;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uText == 0) {
        fragColor = t * vColor;
        return;
    }
    // The atlas keeps distance in alpha: 0.5 on the glyph's edge.
    float d = t.a;
    float w = max(fwidth(d) * 0.75, 0.01);
    float face = 0.5 - uFaceDilate * 0.5;
    float fill = smoothstep(face - w, face + w, d);
    float edge = face - uOutlineWidth * 0.5;
    float outline = uOutlineWidth > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
    vec3 color = mix(uOutlineColor.rgb, vColor.rgb, fill);
    float alpha = max(fill, outline * uOutlineColor.a) * vColor.a;
    fragColor = vec4(color, alpha);
}
)";
} // namespace

// Holds the GL objects and the last Build's result. Batches refer to font materials by pointer and
// DrawBatch reads them again, so a material has to live until the next Build. The texture cache is
// a reference and must outlive this object.
struct UiRenderer::Impl {
    TextureCache& textures;
    std::unique_ptr<ShaderProgram> shader;
    std::unique_ptr<Texture> atlas;
    int atlasVersion = -1;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::size_t indexQuads = 0;
    struct Built {
        Vec2 size;
        UiMesh mesh;
    };
    std::vector<Built> canvases;
    std::vector<UiVertex> scratch;

    explicit Impl(TextureCache& t) : textures(t) {}
    ~Impl() {
        glDeleteBuffers(1, &ibo);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

    void Setup() {
        std::string error;
        shader = std::make_unique<ShaderProgram>(kVertex, kFragment, error);
        if (!shader->Valid()) Log::Error("UI shader: " + error);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array records this index buffer binding but not the GL_ARRAY_BUFFER one,
        // which is why DrawClipped binds only vbo again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
    }

    void EnsureIndices(std::size_t quads) {
        if (quads <= indexQuads) return;
        // At least doubling keeps rebuilds rare: with room for 100 quads, a need of 120 makes 200
        // and a need of 300 makes 300.
        indexQuads = std::max(quads, indexQuads * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(indexQuads * 6);
        for (std::uint32_t q = 0; q < indexQuads; ++q) {
            const std::uint32_t b = q * 4;
            // Four vertices go round each quad, split along the first and third: quad 1 gives 4,
            // 5, 6 and 4, 6, 7.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // The index buffer binding belongs to the bound vertex array, so the upload would miss ibo
        // without this.
        glBindVertexArray(vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
    }

    const Texture& AtlasTexture() {
        Font& font = Font::Default();
        if (!atlas) atlas = std::make_unique<Texture>(font.Atlas(), false, false);
        // The version check limits uploads to atlas changes, though this runs for each text batch.
        if (atlasVersion != font.AtlasVersion()) {
            atlas->Update(font.Atlas());
            atlasVersion = font.AtlasVersion();
        }
        return *atlas;
    }

    // Where the clips are: all of them null; with them, only inside those the
    // batch reaches. A batch with a clip of its own is drawn only inside it too.
    struct Clip {
        const std::vector<PixelRect>* rects = nullptr;
        Vec2 canvasSize{1.0f}, screen{1.0f};
    };

    void DrawBatch(const UiMesh::Batch& batch, const Clip& clip) {
        const bool text = batch.key.kind == UiQuadBatchKey::Kind::Text;
        // Works on a copy because the flip below must not touch the stored batch: a second Draw
        // after the same Build would flip it back.
        scratch = batch.vertices;
        // Sprite files are stored top row first; UI coordinates run upwards.
        if (!text)
            for (UiVertex& v : scratch)
                v.uv.y = 1.0f - v.uv.y;
        if (text) {
            AtlasTexture().Bind(0);
            const Material* m = batch.key.fontMaterial;
            shader->Set("uOutlineWidth", m ? m->DrawnOutlineWidth() : 0.0f);
            shader->Set("uFaceDilate", m ? m->faceDilate : 0.0f);
            shader->Set("uOutlineColor", m ? glm::vec4(m->color.r, m->color.g, m->color.b, m->color.a)
                                           : glm::vec4(0, 0, 0, 0));
        } else {
            textures.Get(batch.key.texture).Bind(0);
        }
        shader->Set("uText", text ? 1 : 0);
        // Four vertices make six indices, so 8 vertices give 12.
        const GLsizei indices = static_cast<GLsizei>(scratch.size() / 4 * 6);
        // With no clip of either kind the batch is drawn once, and the scissor test stays off.
        if (!clip.rects && !batch.clip) {
            Upload();
            glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
            return;
        }
        const PixelRect reach = Reach(clip);
        const PixelRect whole{0, 0, static_cast<int>(clip.screen.x), static_cast<int>(clip.screen.y)};
        const PixelRect inside = batch.clip ? Pixels(*batch.clip, clip) : whole;
        bool uploaded = false;
        // Draws the part of one rectangle that the batch can touch. The vertices are uploaded at
        // the first such rectangle only, so a batch that none of them reaches costs no transfer.
        const auto drawIn = [&](const PixelRect& area) {
            const PixelRect r = area.Intersection(inside);
            if (!r.Overlaps(reach)) return;
            if (!uploaded) Upload();
            uploaded = true;
            glScissor(r.x, r.y, r.width, r.height);
            glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
        };
        // DrawClipped has already enabled the scissor test when there are rectangles; the other
        // path switches it on and off for this batch alone.
        if (clip.rects) {
            for (const PixelRect& r : *clip.rects)
                drawIn(r);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        drawIn(whole);
        glDisable(GL_SCISSOR_TEST);
    }

    // The pixels the batch's quads reach, with a pixel to spare.
    PixelRect Reach(const Clip& clip) const {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : scratch) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Rounds outwards from canvas units to pixels. On a canvas 800 wide shown at 1600, a quad
        // from 100 to 150.2 covers 200 to 300.4 and gives 199 to 302.
        lo = glm::floor(lo / clip.canvasSize * clip.screen) - 1.0f;
        hi = glm::ceil(hi / clip.canvasSize * clip.screen) + 1.0f;
        return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                static_cast<int>(hi.y - lo.y)};
    }

    // A canvas rectangle as the pixels whose centres lie inside it.
    static PixelRect Pixels(const UiRect& r, const Clip& clip) {
        // Pixel n has its centre at n + 0.5, so rounding picks the right edges: a span from 10.4
        // to 20.6 becomes 10 to 21, which is pixels 10 through 20.
        const Vec2 lo = glm::round(r.Min() / clip.canvasSize * clip.screen);
        const Vec2 hi = glm::round(r.Max() / clip.canvasSize * clip.screen);
        return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                static_cast<int>(hi.y - lo.y)};
    }

    // Expects vbo to be bound. Replacing the whole store puts each batch at vertex 0, where the
    // shared indices start.
    void Upload() {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(UiVertex)),
                     scratch.data(), GL_STREAM_DRAW);
    }
};

UiRenderer::UiRenderer(const std::filesystem::path& contentRoot, TextureCache& textures)
    : impl_(std::make_unique<Impl>(textures)) {
    Font::SetContentRoot(contentRoot);
    impl_->Setup();
}

// Defined where Impl is complete, as the unique_ptr needs that to delete it.
UiRenderer::~UiRenderer() = default;

// Replaces the stored canvases and hashes their content in draw order, byte by byte, so the same
// quads in another order give another value. Addresses of materials go in as well, so hashes are
// comparable only within one run of the program.
std::uint64_t UiRenderer::Build(World& world) {
    impl_->canvases.clear();
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            hash = (hash ^ b[i]) * 1099511628211ull;
    };
    for (Canvas* canvas : UiTree::SortedCanvases(world)) {
        Impl::Built built;
        built.size = canvas->Size();
        for (const UiTree::ShownGraphic& shown : UiTree::GraphicsInDrawOrder(*canvas)) {
            // The clip has to be set before Populate, as it applies to the quads the graphic then
            // adds.
            built.mesh.SetClip(shown.clip);
            shown.graphic->Populate(built.mesh);
        }
        // A canvas without quads is neither hashed nor kept, so Draw does no work for it.
        if (built.mesh.Batches().empty()) continue;
        mix(&built.size, sizeof(built.size));
        for (const UiMesh::Batch& b : built.mesh.Batches()) {
            mix(b.key.texture.data(), b.key.texture.size());
            mix(&b.key.fontMaterial, sizeof(b.key.fontMaterial));
            if (b.key.fontMaterial) {
                // A material can be edited in place while its address stays the same, so the
                // values that DrawBatch reads are hashed too.
                const float outline = b.key.fontMaterial->DrawnOutlineWidth();
                mix(&outline, sizeof(float));
                mix(&b.key.fontMaterial->faceDilate, sizeof(float));
                mix(&b.key.fontMaterial->color, sizeof(Rgba));
            }
            mix(b.vertices.data(), b.vertices.size() * sizeof(UiVertex));
            if (b.clip) mix(&*b.clip, sizeof(UiRect));
        }
        impl_->canvases.push_back(std::move(built));
    }
    // Read after the loop, so a version that changes while graphics are populated still reaches
    // the hash.
    const int atlas = Font::Default().AtlasVersion();
    mix(&atlas, sizeof(atlas));
    return hash;
}

int UiRenderer::Draw() {
    return DrawClipped(nullptr, 0, 0);
}

// The rectangles must not overlap: each batch is drawn once per rectangle, and translucent pixels
// in two of them would be blended twice. Width and height are the target's size in pixels.
int UiRenderer::Draw(const std::vector<PixelRect>& clips, int width, int height) {
    return DrawClipped(&clips, width, height);
}

// Returns the number of quads built, including those the clips hide, or 0 when the shader failed
// or no canvas has quads.
int UiRenderer::DrawClipped(const std::vector<PixelRect>* clips, int width, int height) {
    if (!impl_->shader || !impl_->shader->Valid() || impl_->canvases.empty()) return 0;
    int quads = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage builds up: 0.5 over 0.5 gives 0.75, where GL_SRC_ALPHA
    // would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    impl_->shader->Use();
    impl_->shader->Set("uTexture", 0);
    glBindVertexArray(impl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->vbo);
    // A whole frame is drawn at the size of what it is drawn into (a
    // capture may be larger than the window): scroll views clip in it.
    if (!clips) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
    }
    if (clips) glEnable(GL_SCISSOR_TEST);
    for (const Impl::Built& built : impl_->canvases) {
        impl_->shader->Set("uCanvasSize", built.size);
        const Impl::Clip clip{clips, built.size, Vec2(static_cast<float>(width), static_cast<float>(height))};
        // Indices are needed for the largest batch, not the sum, because each batch starts again
        // at vertex 0: batches of 10 and 40 quads need 40.
        std::size_t most = 0;
        for (const UiMesh::Batch& b : built.mesh.Batches())
            most = std::max(most, b.vertices.size() / 4);
        impl_->EnsureIndices(most);
        for (const UiMesh::Batch& b : built.mesh.Batches())
            impl_->DrawBatch(b, clip);
        quads += built.mesh.QuadCount();
    }
    glBindVertexArray(0);
    // Depth testing and culling stay off, so whoever draws models next has to enable what they
    // need.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    return quads;
}
