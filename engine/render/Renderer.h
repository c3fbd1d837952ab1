// Renderer: what scene nodes hand their drawing to. Nodes never draw themselves: each frame the
// director visits the tree and every visible node submits textured quads in draw order. A
// renderer batches consecutive quads that share a texture and a blend mode. Implementations:
// the OpenGL ES 2.0 renderer (render/gl) and the NullRenderer, which only counts (headless runs
// with no GL). Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace pd {

class Texture;

/// Blend factors, named after their GL meaning but free of GL headers.
enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    // Compared as one 16-bit key: blends are compared for every quad a frame batches.
    constexpr uint16_t key() const {
        return static_cast<uint16_t>(static_cast<uint16_t>(src) | static_cast<uint16_t>(dst) << 8);
    }
    constexpr bool operator==(BlendFunc o) const { return key() == o.key(); }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
    /// Straight-alpha "over": the default for every picture.
    static constexpr BlendFunc alphaBlend() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    /// Replaces what is below: for opaque pixels drawn at full opacity, which renderers draw
    /// without blending (the same picture, no read of the destination).
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
};

/// One corner of a quad: position in design units (world space), colour, texture coordinate
/// (u right, v down, 0..1 over the whole texture).
struct QuadVertex {
    float x = 0.0f, y = 0.0f;
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

/// Four corners: bottom-left, bottom-right, top-left, top-right (two triangles bl-br-tl, tl-br-tr).
struct Quad {
    QuadVertex bl, br, tl, tr;
};

/// Counters of the last finished frame, for tests and benchmarks.
struct RenderStats {
    size_t quads = 0;
    size_t drawCalls = 0;
    size_t textureBinds = 0;
    /// Surface pixels the frame's quads cover, each quad counted (off-screen passes and the
    /// clear left out): the fill a rasteriser pays, whether a texel shows or not.
    double pixelsFilled = 0.0;
    double surfacePixels = 0.0;
    /// Pixels filled per surface pixel: 1 is one opaque layer over the whole screen.
    double overdraw() const { return surfacePixels > 0.0 ? pixelsFilled / surfacePixels : 0.0; }
};

/// One draw call of a finished frame, for dumps: what it binds (the texture's name, "" for
/// plain colour), its blend and how many quads it draws.
struct DrawRun {
    std::string texture;
    BlendFunc blend;
    size_t quads = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame onto the window surface of `surfacePixels`, which shows the design area
    /// `designSize` stretched to fill it (exact fit). Clears to `clear`.
    virtual void beginFrame(Size surfacePixels, Size designSize, Color4F clear) = 0;
    /// Queues quads drawn with `texture` (null: plain colour) and `blend`. Consecutive
    /// submissions with the same texture and blend go out in one draw call.
    virtual void submitQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) = 0;
    /// Room for `count` quads drawn with `texture` (a texture of its own or a page, never a
    /// view: the caller writes the page's coordinates), written by the caller in place before
    /// its next call into the renderer. Null when the renderer has no such room; the caller
    /// then builds the quads and submits them.
    virtual Quad* reserveQuads(const Texture* texture, BlendFunc blend, size_t count) {
        (void)texture;
        (void)blend;
        (void)count;
        return nullptr;
    }
    /// Says that the quads submitted next fill `area` (world design units) with opaque pixels
    /// that replace what is below, so what the frame queued before need not be filled there:
    /// a renderer may leave those pixels out (the picture is the same). Ignored off screen and
    /// by renderers that leave nothing out.
    virtual void hideUnder(const Rect& area) { (void)area; }
    /// Darkens everything queued for the frame so far, as a black quad of opacity 1 - `keep`
    /// drawn over it would (and the clear colour with it, which must be black): every colour is
    /// scaled by `keep`, which blending carries through unchanged, so the fade fills no
    /// pixels of its own. False when the renderer cannot (a blend whose result is not
    /// proportional to its colours, or no batch to scale): the caller then draws the quad.
    virtual bool darkenFrame(float keep) {
        (void)keep;
        return false;
    }
    /// Sends what is queued and finishes the frame.
    virtual void endFrame() = 0;

    /// Redirects drawing into an off-screen RGBA target of `pixels`, which shows `designArea`
    /// (origin and size in world design units) stretched over it. Returns false when the
    /// renderer cannot draw off screen.
    virtual bool beginOffscreen(Size pixels, float originX, float originY, Size designArea, Color4F clear) = 0;
    /// Ends off-screen drawing and returns its pixels (RGBA8, straight alpha, row 0 at the top);
    /// empty when nothing could be drawn.
    virtual std::vector<uint8_t> endOffscreen() = 0;

    /// Reads back the window surface of the last frame (RGBA8, row 0 at the top); empty when
    /// the renderer has no pixels (NullRenderer).
    virtual std::vector<uint8_t> readSurfacePixels(int& width, int& height) = 0;

    /// Uploads part of `textures` (pictures made ahead for a scene still to come), in order and
    /// resuming where the last call stopped, about `byteBudget` bytes in all, so that the frame
    /// that first draws them has nothing left to upload; a texture drawn before it is complete
    /// uploads the rest then. A renderer without device memory does nothing.
    virtual void uploadAhead(const std::vector<Texture*>& textures, size_t byteBudget) {
        (void)textures;
        (void)byteBudget;
    }

    /// False for a renderer that only counts: its off-screen pictures hold nothing but the
    /// clear colour, so they are no picture of the scene.
    virtual bool drawsPixels() const { return true; }

    virtual RenderStats lastFrameStats() const = 0;
    /// The draw calls of the last finished frame (off-screen passes excluded), kept only while
    /// recordsRuns is on: the log costs a string a call, so frames are free of it otherwise.
    void setRecordsRuns(bool on) { recordsRuns_ = on; }
    const std::vector<DrawRun>& lastFrameRuns() const { return lastRuns_; }
    /// A short name for logs and dumps ("gles2 llvmpipe", "null").
    virtual std::string describe() const = 0;

protected:
    bool recordsRuns_ = false;
    std::vector<DrawRun> lastRuns_;
};

}  // namespace pd
