// NullRenderer: a renderer without pixels. It batches exactly as the GL renderer does and
// counts quads and draw calls, so headless runs without GL, tests and benchmarks see the same
// figures. Off-screen passes yield a picture filled with the clear colour. Owned by the host
// (the director only points at it); game thread only.
#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"

namespace pd {

class NullRenderer : public Renderer {
public:
    void beginFrame(Size surfacePixels, Size designSize, Color4F clear) override;
    void submitQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) override;
    Quad* reserveQuads(const Texture* texture, BlendFunc blend, size_t count) override;
    void hideUnder(const Rect& area) override {
        if (!inOffscreen_) frame_.hideUnder(area);
    }
    bool darkenFrame(float keep) override { return !inOffscreen_ && frame_.scaleColours(keep); }
    void endFrame() override;
    bool beginOffscreen(Size pixels, float originX, float originY, Size designArea, Color4F clear) override;
    std::vector<uint8_t> endOffscreen() override;
    std::vector<uint8_t> readSurfacePixels(int& width, int& height) override;
    bool drawsPixels() const override { return false; }
    RenderStats lastFrameStats() const override { return stats_; }
    std::string describe() const override { return "null"; }

    /// The quads of the frame in progress (or, after endFrame, of the last frame): tests read
    /// what was drawn without pixels.
    const QuadBatch& batch() const { return inOffscreen_ ? offscreen_ : frame_; }
    /// The quads of the last finished off-screen pass.
    const QuadBatch& lastOffscreenBatch() const { return offscreen_; }
    size_t framesDrawn() const { return frames_; }

private:
    QuadBatch frame_;
    QuadBatch offscreen_;
    RenderStats stats_;
    Size surfacePixels_;
    Size designSize_;
    bool inOffscreen_ = false;
    int offscreenWidth_ = 0;
    int offscreenHeight_ = 0;
    Color4F offscreenClear_;
    size_t frames_ = 0;
};

}  // namespace pd
