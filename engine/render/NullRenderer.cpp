#include "engine/render/NullRenderer.h"

namespace pd {

void NullRenderer::beginFrame(Size surfacePixels, Size designSize, Color4F clear) {
    surfacePixels_ = surfacePixels;
    designSize_ = designSize;
    frame_.clear();
    frame_.setShadeArea(clear.a >= 1.0f ? designSize : Size{});  // as the GL renderer does
}

void NullRenderer::submitQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    (inOffscreen_ ? offscreen_ : frame_).add(texture, blend, quads, count);
}

Quad* NullRenderer::reserveQuads(const Texture* texture, BlendFunc blend, size_t count) {
    return (inOffscreen_ ? offscreen_ : frame_).reserveQuads(texture, blend, count);
}

void NullRenderer::endFrame() {
    // Counted as a renderer that draws would fill. The covers said go first: they know the
    // quads by their place in the batch, which cutting under opaque quads changes.
    frame_.dropHidden();
    frame_.hideCovered(designSize_);
    stats_.quads = frame_.quads().size();
    stats_.drawCalls = frame_.runs().size();
    stats_.textureBinds = frame_.textureBinds();
    frame_.countFill(designSize_, surfacePixels_, stats_);
    if (recordsRuns_) {
        lastRuns_.clear();
        frame_.describeRuns(lastRuns_);
    }
    ++frames_;
}

bool NullRenderer::beginOffscreen(Size pixels, float originX, float originY, Size designArea, Color4F clear) {
    (void)originX;
    (void)originY;
    (void)designArea;
    if (inOffscreen_ || pixels.width < 1.0f || pixels.height < 1.0f) return false;
    frame_.setShadeArea({});  // the GL renderer sends the frame so far first: later shades are quads
    inOffscreen_ = true;
    offscreen_.clear();
    offscreenWidth_ = static_cast<int>(pixels.width);
    offscreenHeight_ = static_cast<int>(pixels.height);
    offscreenClear_ = clear;
    return true;
}

std::vector<uint8_t> NullRenderer::endOffscreen() {
    // Without an open pass the result is empty. Closing one keeps its quads until the next pass
    // begins.
    if (!inOffscreen_) return {};
    inOffscreen_ = false;
    const Color4B c = offscreenClear_.toColor4B();
    std::vector<uint8_t> pixels(static_cast<size_t>(offscreenWidth_) * static_cast<size_t>(offscreenHeight_) * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    return pixels;
}

std::vector<uint8_t> NullRenderer::readSurfacePixels(int& width, int& height) {
    width = height = 0;
    return {};
}

}  // namespace pd
