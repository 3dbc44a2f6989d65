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

private:
    unsigned fbo_ = 0, depth_ = 0;
    int size_ = 0;
};
