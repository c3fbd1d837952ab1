// Texture: a decoded picture (RGBA8, straight alpha, rows from the top) and, once a renderer
// has uploaded it, the renderer's handle for it; or a view: a picture that lives in a rectangle
// of another texture (an atlas page) or is one flat colour stretched from a single pixel. A
// view has its picture's size, and texture coordinates over it (0..1) are mapped onto its page
// by mapU/mapV, so callers address every picture as if it were alone. A view may know copies of
// its picture on other pages, and a page may hold a white texel: drawing uses them to keep a
// shared picture, a flat colour or plain colour in the draw call of the page drawn before it. Shared by reference
// counting between the sprites that show it; the TextureCache holds one per file name, and a
// view holds its page. The CPU copy of a picture read from a file is released once a renderer
// uploaded it (the renderer reads the file again after a lost context); generated pictures
// (glyph atlases, placeholders) keep theirs. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/render/MipChain.h"
#include "engine/scene/Ref.h"

namespace pd {

class Texture : public Ref {
public:
    /// Wraps decoded pixels: width × height × 4 bytes, row 0 at the top. The new texture is
    /// handed to the autorelease pool. Null when the sizes and the byte count disagree.
    static Texture* createWithPixels(std::string name, int width, int height, std::vector<uint8_t> pixels);
    /// A visible stand-in of width × height: magenta and white checks of 16 pixels.
    static Texture* createPlaceholder(std::string name, int width, int height);
    /// The picture `name` of `width` × `height` held at (x, y) (pixels, origin top-left) of
    /// `page`. Null when the rectangle is not inside the page.
    static Texture* createView(std::string name, Texture* page, int x, int y, int width, int height);
    /// The picture `name` of `width` × `height` whose every pixel is `rgba`: it samples the
    /// middle of the one-pixel `page`.
    static Texture* createFlat(std::string name, Texture* page, int width, int height);

    const std::string& getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The picture's size in design units (one pixel is one unit).
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// The CPU copy of the pixels; empty once a renderer uploaded and released it, and always
    /// empty for a view (its page holds them).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    void releasePixels();
    /// Keeps the first `rows` rows of the CPU copy and frees the rest: a renderer that sent
    /// the others to the GPU (an upload in strips, bottom up). The copy is no whole picture
    /// until released or restored.
    void keepTopRows(int rows);
    /// Gives back pixels released after upload (read again from the file), same size only.
    bool restorePixels(std::vector<uint8_t> pixels);

    /// The page a view lives on; null for a texture of its own.
    Texture* getPage() const { return page_.get(); }
    /// What a renderer binds: the page of a view, else this texture.
    const Texture* drawTexture() const { return page_ ? page_.get() : this; }
    /// Texture coordinates over a picture (0..1) onto a page: offset + coordinate * scale.
    struct PageMapping {
        float uOffset = 0.0f, vOffset = 0.0f, uScale = 1.0f, vScale = 1.0f;
        float u(float pictureU) const { return uOffset + pictureU * uScale; }
        float v(float pictureV) const { return vOffset + pictureV * vScale; }
    };
    /// Texture coordinates over this picture (0..1) mapped onto drawTexture().
    float mapU(float u) const { return mapping_.u(u); }
    float mapV(float v) const { return mapping_.v(v); }
    bool isView() const { return page_ != nullptr; }

    /// A copy of this view's picture on another page, which is known by its index only: the
    /// copy is used only while that page is drawn anyway.
    struct PageCopy {
        int pageIndex = -1;
        PageMapping mapping;
    };
    const PageMapping& mapping() const { return mapping_; }
    /// The copy on the page of index `pageIndex`, or null.
    const PageCopy* copyOn(int pageIndex) const {
        for (const PageCopy& copy : copies_) {
            if (copy.pageIndex == pageIndex) return &copy;
        }
        return nullptr;
    }
    bool hasCopies() const { return !copies_.empty(); }
    void addCopy(const PageCopy& copy) { copies_.push_back(copy); }
    /// A page's index in the picture table (-1 for a texture that is no page).
    int getPageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    /// A texel of the page that is opaque white (texture coordinates of its middle), for
    /// plain-colour quads drawn in the page's draw call.
    bool hasWhiteTexel() const { return whiteU_ >= 0.0f; }
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }
    void setWhiteTexel(float u, float v) {
        whiteU_ = u;
        whiteV_ = v;
    }
    /// A flat picture (createFlat): one colour all over, drawn as plain colour.
    bool isFlat() const { return flat_; }
    /// The flat picture's colour (RGBA, straight alpha).
    const uint8_t* flatColor() const { return flatColor_; }

    /// A rectangle of the picture that is drawn (pixels, origin top-left); `opaque`: every
    /// pixel a filter reads inside it is opaque, so it may be drawn without blending.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
        bool opaque = false;
    };
    /// True for a picture the page table cuts into the parts that show: sprites draw those
    /// rectangles only (none at all for a picture wholly hidden under others), so no pixel is
    /// filled for its transparent or covered regions.
    bool isCut() const { return cut_; }
    const std::vector<Part>& parts() const { return parts_; }
    void setParts(std::vector<Part> parts) {
        parts_ = std::move(parts);
        cut_ = true;
    }

    /// Where the picture, drawn at full opacity, hides what was drawn under it (pixels, origin
    /// top-left; every pixel a filter reads there is opaque), so renderers may leave that out.
    /// None when the page table names none.
    struct Cover {
        int x = 0, y = 0, width = 0, height = 0;
    };
    const std::vector<Cover>& covers() const { return covers_; }
    void setCovers(std::vector<Cover> covers) { covers_ = std::move(covers); }

    /// Mipmapped when uploaded (pictures drawn far below their size); renderers that cannot
    /// (a size that is not a power of two on WebGL 1) filter linearly.
    bool isMipmapped() const { return mipmapped_; }
    void setMipmapped(bool mipmapped) { mipmapped_ = mipmapped; }
    /// Mipmap levels 1 and below built ahead (MipChain), which a renderer uploads instead of
    /// building them; empty when none were built. Released with the pixels.
    const std::vector<MipChain::Level>& getMipLevels() const { return mipLevels_; }
    void setMipLevels(std::vector<MipChain::Level> levels) { mipLevels_ = std::move(levels); }
    /// True when the pixels came from a file the TextureCache can read again, so the CPU copy
    /// may go once uploaded.
    bool isReloadable() const { return reloadable_; }
    void setReloadable(bool reloadable) { reloadable_ = reloadable; }
    /// True for the stand-in drawn when a picture cannot be read.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }
    /// Bytes this texture holds on the CPU and (estimated, once uploaded) on the GPU, mipmaps
    /// included; 0 for a view (its page counts them).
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
    /// A view of `page` of width × height whose coordinates map by `mapping`.
    static Texture* createMapped(std::string name, Texture* page, int width, int height, PageMapping mapping);
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<MipChain::Level> mipLevels_;
    RefPtr<Texture> page_;
    PageMapping mapping_;
    bool placeholder_ = false;
    bool mipmapped_ = false;
    bool reloadable_ = false;
    bool flat_ = false;
    uint8_t flatColor_[4] = {255, 255, 255, 255};
    int pageIndex_ = -1;
    float whiteU_ = -1.0f, whiteV_ = -1.0f;
    std::vector<PageCopy> copies_;
    std::vector<Part> parts_;
    bool cut_ = false;
    std::vector<Cover> covers_;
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
