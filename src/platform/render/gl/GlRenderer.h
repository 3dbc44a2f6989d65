#pragma once
// Draws the world with OpenGL 3.3: the camera's background, every mesh
// renderer lit by the one directional light with soft shadows, the particle
// effects, then the UI canvases on top. It only reads the world.
#include "platform/core/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/gl/ScreenCover.h"
#include "platform/render/gl/StillLayer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Camera;
class GlMesh;
class Light;
class MeshRenderer;
class ParticleRenderer;
class ShaderProgram;
class ShadowMap;
class Texture;
class TextureCache;
class UiRenderer;
struct PictureHash;

struct GlRendererOptions {
    int shadowMapSize = 1024;
    bool shadows = true;
    // Samples per pixel for smooth edges. A software rasteriser pays for
    // every sample, so there the picture is drawn with one.
    int msaaSamples = 4;
    // Keeps the picture of what stands still and draws only what moves over
    // it (frames drawn with one sample only).
    bool stillLayer = true;
    // The window keeps what was drawn into it from one frame to the next (a
    // page whose drawing buffer is preserved), so it needs no stamp read
    // back to tell that it still holds the last frame.
    bool windowKeepsFrames = false;
};

class FrameTarget;

class GlRenderer final : public Renderer {
  public:
    // Needs a current GL context. `contentRoot` is where textures and fonts are found.
    GlRenderer(std::filesystem::path contentRoot, GlRendererOptions options = {});
    ~GlRenderer() override;

    bool Valid() const { return valid_; }
    const std::string& Error() const { return error_; }
    void Render(World& world, const Screen& screen) override;
    // Clears the screen and nothing more: the floor a frame's cost is measured against.
    static void ClearOnly(const Screen& screen, const Rgba& color);
    bool Capture(const std::string& pngPath) override;
    // Whether the last Render drew nothing because the picture would have
    // come out as the one on screen: the window then need not be swapped.
    bool LastFrameReused() const { return reused_; }
    // Makes the next Render draw, and draw whole (the window was uncovered,
    // a capture is due).
    void Invalidate() {
        lastSignature_ = 0;
        drawWholeNext_ = true;
    }
    // The last drawn frame.
    Bitmap CaptureImage();

    // What the last frame drew, for the benchmark and checks.
    struct Stats {
        int meshDraws = 0;
        int shadowDraws = 0;
        int staticShadowRedraws = 0;
        int stillLayerRedraws = 0;
        int particles = 0;
        int uiQuads = 0;
        int reusedFrames = 0; // 1 when the frame was the last one shown again
        // 1 when only what changed was drawn again over the last frame left
        // in the window; the share of the screen drawn again.
        int incrementalFrames = 0;
        float redrawnShare = 0.0f;
        int redrawnRects = 0;   // the rectangles that share was drawn in
        int markMismatches = 0; // 1 when the window no longer held the last frame
    };
    const Stats& LastStats() const { return stats_; }

  private:
    struct DrawItem {
        const MeshRenderer* source;
        const GlMesh* mesh;
        Mat4 model;
        glm::vec4 color;
        const Texture* texture;
        bool castShadows;
        bool moving;             // moved since the board last settled
        std::uint64_t lastMoved; // the frame it last moved on, 0 for never
        float depth;             // distance from the camera, for sorting the transparent ones
        // The pixels it may cover and those its shadow may fall on, worked
        // out for the models drawn over the still layer.
        PixelRect box{}, shadowBox{};
    };
    // What a model drawn over the still layer looked like in the last frame drawn.
    struct Overlay {
        std::uint64_t look = 0;
        PixelRect box, shadowBox;
    };
    // A frame drawn over the last one: the pixels drawn again (colour), those
    // whose depth is restored because something is drawn there, those the
    // moving shadows are shaded over, and which models are drawn.
    struct Increment {
        ScreenCover color, depth, shade;
        std::vector<std::uint8_t> opaque, transparent;
        std::vector<PixelRect> rects; // of `color`
    };
    // What every lit draw of a frame shares.
    struct FrameView {
        Mat4 viewProjection{1.0f};
        Mat4 lightViewProjection{1.0f};
        const Light* light = nullptr;
        Vec3 eye{0.0f};
    };
    // Which items a draw takes: runs of all, of the still or the moving ones,
    // or each alone in the given order (see-through ones, back to front).
    enum class Subset { All, Still, Moving, OneByOne };

    void CompileShaders();
    void AddView(PictureHash& hash, const Camera* camera, const Light* light) const;
    static void AddItem(PictureHash& hash, const DrawItem& item);
    // Also notes the still part's own signature in `stillSignature_`.
    std::uint64_t FrameSignature(const Camera* camera, const Light* light, std::uint64_t ui);
    void WriteRequestedCaptures(const Camera* camera, const Light* light);
    // The frame drawn again off-screen at `scale` times the screen's size,
    // multisampled, so an enlarged shot has real detail and smooth edges.
    // Empty when the off-screen buffers cannot be made.
    Bitmap RenderEnlarged(const Camera* camera, const Light* light, int scale);
    // The pixels of the bound read framebuffer, rows from the top.
    static Bitmap ReadPixels(int width, int height);
    // The multisampled buffer the frame is drawn into, made or resized for the screen.
    void PrepareTarget();
    void ResolveTarget();
    // The renderer's own target, 0 (the window) when there is none.
    unsigned TargetFramebuffer() const;
    const GlMesh* MeshFor(const std::string& name);
    void CollectItems(World& world, const Vec3& eye);
    // With `farDepth` it also sets the depth of its pixels to the farthest.
    void DrawBackground(const Camera* camera, bool farDepth = false);
    Mat4 LightViewProjection(const Light& light) const;
    void UploadInstances();
    void DrawRun(const GlMesh& mesh, std::size_t firstInstance, std::size_t count);
    std::uint64_t LastMoved(const MeshRenderer& renderer, const Mat4& model);
    void MarkMovingItems();
    void ForgetGoneRenderers();
    void DrawCasters(bool moving);
    void BeginShadowPass(const Mat4& lightViewProjection);
    void EndShadowPass();
    // Of the moving casters' meshes and places; 0 when none moves.
    std::uint64_t MovingCastersHash(const Mat4& lightViewProjection) const;
    void StartMovingShadows(const Light& light);
    void DrawShadows(const Mat4& lightViewProjection, const Light& light);
    void DrawScene(const Camera& camera, const Light* light);
    // Binds and clears what the frame is drawn into.
    void BeginFrameTarget();
    void BeginOpaque();
    // Draws the opaque models through the still layer; false when the frame
    // has to be drawn whole instead.
    bool DrawThroughStillLayer(const Camera& camera, const FrameView& view, const Mat4& cameraView,
                               const Mat4& projection);
    // The part of the screen the still models cover, which the still layer holds.
    PixelRect StillArea(const FrameView& view) const;
    // The still picture put back inside the rectangles: the layer's copy in
    // its area, background around it; depth with it when asked, the depth
    // alone when not `withColor`, only the background when not `insideArea`.
    void RestoreStill(const Camera& camera, const std::vector<PixelRect>& rects, bool withDepth,
                      bool withColor = true, bool insideArea = true);
    MovingShadow MovingShadowOver(const FrameView& view) const;
    std::vector<PixelRect> MovingShadowRects() const;
    // `only`, when given, picks the items drawn by their index.
    void DrawItems(const std::vector<DrawItem>& items, std::size_t firstInstance, Subset subset,
                   const FrameView& view, const std::vector<std::uint8_t>* only = nullptr);
    PixelRect ScreenBox(const DrawItem& item, const FrameView& view) const;
    PixelRect ShadowBox(const DrawItem& item, const FrameView& view) const;
    void MeasureOverlays(const FrameView& view, const Mat4& cameraView, const Mat4& projection);
    bool CanDrawOverLastFrame(const FrameView& view);
    // Whether the window still shows the stamp of the last frame drawn.
    bool WindowHoldsLastFrame();
    std::optional<Increment> PlanIncrement() const;
    void RememberOverlays(const FrameView& view);
    // Stamps a frame drawn through the still layer, so the next can tell it is still in the window.
    void MarkFrame();

    std::filesystem::path contentRoot_;
    GlRendererOptions options_;
    bool valid_ = false;
    std::string error_;
    std::unique_ptr<ShaderProgram> litShader_, shadowShader_, backgroundShader_;
    std::unique_ptr<ShadowMap> shadowMap_, staticShadowMap_;
    const ShadowMap* sampledShadowMap_ = nullptr;
    const ShadowMap* movingShadowMap_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ParticleRenderer> particles_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<StillLayer> stillLayer_;
    std::uint64_t stillLayerHash_ = 0;
    int redrawAfterResize_ = 0;
    std::uint64_t stillSignature_ = 0; // of the still opaque models and the view, this frame
    std::unordered_map<std::string, std::unique_ptr<GlMesh>> meshes_;
    std::vector<DrawItem> opaque_, transparent_;
    struct Instance {
        Mat4 model;
        glm::vec4 normal0, normal1, normal2; // the normal matrix's columns (w unused)
        glm::vec4 color;
    };
    std::vector<Instance> instances_;
    unsigned emptyVao_ = 0, instanceBuffer_ = 0;
    std::uint64_t staticShadowHash_ = 0;
    struct Motion {
        Mat4 model{1.0f};
        std::uint64_t lastMoved = 0;
        std::uint64_t seen = 0;
    };
    std::unordered_map<const MeshRenderer*, Motion> motion_;
    bool busy_ = false; // something has moved within the settling time
    std::uint64_t spellStart_ = 0, lastMotion_ = 0;
    std::uint64_t frame_ = 0;
    std::unique_ptr<FrameTarget> target_;
    std::uint64_t lastSignature_ = 0;
    bool targetFailed_ = false;
    bool reused_ = false;
    int framesKept_ = 0;
    int width_ = 0, height_ = 0;
    Stats stats_;
    // Incremental frames: what the last frame drawn left in the window.
    std::unordered_map<const MeshRenderer*, Overlay> lastOverlays_;
    std::vector<PixelRect> particleBoxes_, lastParticleBoxes_;
    std::uint64_t frameUi_ = 0, lastUi_ = 0;
    Mat4 lastLightViewProjection_{0.0f};
    std::uint32_t markToken_ = 0; // the last frame's stamp, 0 for none
    bool drawWholeNext_ = true;
    bool layeredFrame_ = false;  // this frame is drawn through the still layer
    bool overLastFrame_ = false; // and may be drawn over the last one
    std::optional<Increment> increment_;
    std::uint64_t movingShadowHash_ = 0;
    std::uint64_t instancesFrame_ = 0;                           // the frame the instance buffer holds
    bool windowStampRead_ = false, windowHeldLastFrame_ = false; // this frame's read of the stamp
};
