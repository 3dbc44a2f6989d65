#pragma once
// The depth map the directional light renders into, compared in the main
// pass with hardware filtering so that a few taps give soft edges.
class ShadowMap {
  public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Valid() const { return fbo_ != 0; }
    int Size() const { return size_; }
    // Targets the map and clears it; the caller restores its own viewport.
    void BeginWrite() const;
    void BindForSampling(int unit) const;
    // GLSL for `float ShadowTaps(sampler2DShadow map, vec3 p)`: how lit the
    // light-space point `p` is, softened over a few texels. Needs a
    // `uniform float uShadowTexel` (one over the map's size) beside it.
    static const char* SamplingGlsl();

  private:
    unsigned fbo_ = 0, depth_ = 0;
    int size_ = 0;
};
