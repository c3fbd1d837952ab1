// GlesRenderer: the OpenGL ES 2.0 renderer. One shader pair, one vertex buffer refilled each
// pass, quads batched by texture and blend (QuadBatch), textures uploaded on first use and
// released when they die, straight-alpha blending that keeps the alpha of a picture read
// back, the shades QuadBatch folds applied as a colour map per draw call, off-screen targets
// with read-back. Made by the host on a current context; the context
// must outlive it. One GL renderer per process uploads a given texture (the texture keeps one
// device handle). Game thread (the context's thread) only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace pd {

class GlesRenderer : public Renderer, public TextureDeviceOwner {
public:
    /// Where frames go: the window's framebuffer, or (headless) a framebuffer object of the
    /// surface size that readSurfacePixels reads.
    enum class Surface { Window, Offscreen };

    /// Compiles the shaders and makes the buffers on the current context. Null with `error`
    /// set when that fails.
    static std::unique_ptr<GlesRenderer> create(Surface surface, std::string& error);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    /// Where the game's surface lies in the window (Surface::Window only): a windowWidth x
    /// windowHeight framebuffer with the surface's top-left corner at (x, y) pixels from its
    /// top-left corner. The rest of the window is cleared each frame in the bar colour: a host
    /// that keeps the game's shape letterboxes it this way. By default the surface is the whole
    /// window.
    void setWindowPlacement(int windowWidth, int windowHeight, int x, int y);
    /// The colour of the letterbox bars (opaque black unless the host picks one).
    void setBarColour(Color4F colour) { barColour_ = colour; }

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
    RenderStats lastFrameStats() const override { return stats_; }
    std::string describe() const override { return description_; }

    void uploadAhead(const std::vector<Texture*>& textures, size_t byteBudget) override;

    void onTextureDestroyed(Texture& texture) override;
    /// The context this renderer was made on is gone (a phone's GL context lost with its
    /// surface): forgets every GL object without a GL call, since the names would now belong to
    /// whatever context is current, and unbinds the textures so the next renderer uploads them
    /// again. Afterwards the renderer only waits to be destroyed.
    void abandonContext();
    /// Textures currently uploaded (tests check that dead textures are released).
    size_t uploadedTextureCount() const { return uploaded_.size(); }

private:
    struct Target {
        uint32_t framebuffer = 0;
        uint32_t colorTexture = 0;
        int width = 0;
        int height = 0;
    };
    struct Placement {
        int windowWidth = 0, windowHeight = 0;  // 0: the surface is the whole window
        int x = 0, y = 0;                       // the surface's top-left corner, y down
    };
    struct Projection {
        float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
    };

    GlesRenderer() = default;
    bool init(Surface surface, std::string& error);
    void flush(QuadBatch& batch, const Projection& projection);
    /// Sends the frame's queued quads to the surface (the clear redone under folded shades).
    void flushFrame();
    uint32_t textureHandle(const Texture* texture);
    /// Sampling of the bound texture: mipmapped or linear, clamped at the edges.
    static void setSampling(bool mipmaps);
    /// Whether `texture` is mipmapped here (WebGL 1 and bare ES 2.0: power-of-two sizes only).
    static bool mipmapsFor(const Texture& texture);
    /// The bound texture's levels below 0: those built ahead when they are all there, else
    /// the driver builds them.
    static void uploadMipLevels(const Texture& texture);
    /// Uploads up to `byteBudget` bytes more of `texture` ahead (rows of level 0 from the
    /// bottom, each strip leaving the CPU copy, then its mipmap levels at once) and returns
    /// what is left of the budget.
    size_t uploadPartAhead(Texture& texture, size_t byteBudget);
    /// The upload is complete: the texture is ready to draw and its file-backed CPU copy goes.
    void finishUpload(Texture& texture, uint32_t handle);
    bool makeTarget(Target& target, int width, int height);
    void destroyTarget(Target& target);
    /// Reads width x height pixels at (x, y) of the bound framebuffer, GL rows (from the bottom).
    std::vector<uint8_t> readPixels(int width, int height, int x = 0, int y = 0) const;
    bool letterboxed() const;
    int surfaceX() const;  // the surface's lower-left corner in the bound framebuffer
    int surfaceY() const;
    void viewSurface() const;
    static Projection projectionFor(float originX, float originY, Size area);

    Surface surface_ = Surface::Window;
    uint32_t program_ = 0;
    int projectionScale_ = -1;  // uniform locations
    int projectionOffset_ = -1;
    int sampler_ = -1;
    int premultiplied_ = -1;
    int shadeKeep_ = -1;
    int shadeAdd_ = -1;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int maxTextureSize_ = 2048;  // pixels per side
    uint32_t whiteTexture_ = 0;  // stands in for "no texture" so one shader draws everything
    std::unordered_map<const Texture*, uint32_t> uploaded_;  // texture → generation uploaded
    struct PartialUpload {
        uint32_t generation = 0;
        int rowsLeft = 0;  // rows of level 0 still to upload, from the top (sent bottom up)
    };
    std::unordered_map<const Texture*, PartialUpload> partial_;  // uploads ahead under way

    QuadBatch frame_;
    QuadBatch offscreen_;
    Projection frameProjection_;
    Projection offscreenProjection_;
    Target surfaceTarget_;  // Surface::Offscreen only
    Target offscreenTarget_;
    bool inFrame_ = false;
    bool inOffscreen_ = false;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    Placement placement_;
    Color4F barColour_{0.0f, 0.0f, 0.0f, 1.0f};
    RenderStats stats_;
    RenderStats pending_;
    Size frameDesign_;  // the design area of the frame in progress
    Color4F frameClear_;
    std::vector<DrawRun> pendingRuns_;  // the frame's runs so far, while recordsRuns_ is on
    std::string description_;
};

}  // namespace pd
