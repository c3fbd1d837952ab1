// Texture: a decoded picture (RGBA8, straight alpha, rows from the top) and, once a renderer
// has uploaded it, the renderer's handle for it. Shared by reference counting between the
// sprites that show it; the TextureCache holds one per file name. The CPU copy is kept after
// upload so that a lost GL context can be refilled. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/scene/Ref.h"

namespace pd {

class Texture : public Ref {
public:
    /// Wraps decoded pixels: width × height × 4 bytes, row 0 at the top. The new texture is
    /// handed to the autorelease pool. Null when the sizes and the byte count disagree.
    static Texture* createWithPixels(std::string name, int width, int height, std::vector<uint8_t> pixels);
    /// A visible stand-in of width × height: magenta and white checks of 16 pixels.
    static Texture* createPlaceholder(std::string name, int width, int height);

    const std::string& getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The picture's size in design units (one pixel is one unit).
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// The CPU copy of the pixels; empty once a renderer uploaded and released it.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    void releasePixels();
    /// True for the stand-in drawn when a picture cannot be read.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }
    /// Bytes this texture holds on the CPU and (estimated, once uploaded) on the GPU.
    size_t getByteCount() const;
    /// Replaces the pixels (same rules as createWithPixels); a renderer that uploaded the old
    /// ones uploads again on next use. Returns false when the sizes disagree.
    bool updatePixels(int width, int height, std::vector<uint8_t> pixels);
    /// Bumped by updatePixels, so renderers notice stale uploads.
    uint32_t getGeneration() const { return generation_; }

    /// Renderer-owned handle (0 = not uploaded). Only the renderer that set it reads it.
    mutable uint32_t deviceHandle = 0;
    /// Set by the renderer that owns deviceHandle; it is told when the texture dies.
    mutable class TextureDeviceOwner* deviceOwner = nullptr;

    ~Texture() override;

private:
    Texture() = default;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool placeholder_ = false;
    uint32_t generation_ = 0;
    friend class TextureCache;
};

/// Implemented by renderers that keep GPU objects for textures.
class TextureDeviceOwner {
public:
    virtual ~TextureDeviceOwner() = default;
    virtual void onTextureDestroyed(Texture& texture) = 0;
};

}  // namespace pd
