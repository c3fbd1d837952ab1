/*
 * Creates textures that own RGBA8 pixels, and views that own none and map their coordinates onto a
 * page texture. The factories return null on failure and otherwise an autoreleased object, so a
 * caller that keeps one must hold a reference. The remaining methods manage the CPU copy around a
 * renderer's upload: drop it, trim it, hand it back or replace it. A replacement changes the
 * generation count, while the destructor tells the renderer that owns the GPU handle.
 */
#include "engine/render/Texture.h"

#include "engine/render/PixelBuffers.h"

#include <algorithm>
#include <new>

namespace pd {
namespace {

constexpr int kCheckSize = 16;  // pixels per placeholder check

// The sign tests come first because a negative int would turn into a huge size_t. Widening before
// multiplying keeps the product out of int range limits. A 2 x 3 picture needs exactly 24 bytes.
bool sizesAgree(int width, int height, size_t bytes) {
    return width > 0 && height > 0 && bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
}

}  // namespace

Texture* Texture::createWithPixels(std::string name, int width, int height, std::vector<uint8_t> pixels) {
    if (!sizesAgree(width, height, pixels.size())) return nullptr;
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    texture->name_ = std::move(name);
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(pixels);
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(std::string name, int width, int height) {
    if (width <= 0) width = 64;
    if (height <= 0) height = 64;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel (20, 5) is in check 1 + 0 = 1, odd, so white; (20, 20) gives 1 + 1 = 2,
            // magenta. Only the green byte differs.
            const bool magenta = ((x / kCheckSize) + (y / kCheckSize)) % 2 == 0;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    Texture* texture = createWithPixels(std::move(name), width, height, std::move(pixels));
    if (texture) texture->placeholder_ = true;
    return texture;
}

// Checks nothing about the page or sizes: both callers do so first. The reference in page_ keeps
// the page alive as long as the view.
Texture* Texture::createMapped(std::string name, Texture* page, int width, int height, PageMapping mapping) {
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    texture->name_ = std::move(name);
    texture->width_ = width;
    texture->height_ = height;
    texture->page_ = RefPtr<Texture>(page);
    texture->mapping_ = mapping;
    texture->autorelease();
    return texture;
}

Texture* Texture::createView(std::string name, Texture* page, int x, int y, int width, int height) {
    // A view cannot serve as a page, so drawTexture() reaches the real texture in one step.
    if (!page || page->isView() || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > page->getPixelsWide() ||
        y + height > page->getPixelsHigh()) {
        return nullptr;
    }
    const float pw = static_cast<float>(page->getPixelsWide());
    const float ph = static_cast<float>(page->getPixelsHigh());
    // A picture 256 wide at x 512 of a 1024 page gets offset 0.5 and scale 0.25, so u = 1 maps to
    // 0.75.
    return createMapped(std::move(name), page, width, height,
                        {static_cast<float>(x) / pw, static_cast<float>(y) / ph, static_cast<float>(width) / pw,
                         static_cast<float>(height) / ph});
}

Texture* Texture::createFlat(std::string name, Texture* page, int width, int height) {
    if (!page || page->isView() || width <= 0 || height <= 0) return nullptr;
    // Every coordinate lands on the middle of the page's first pixel.
    Texture* texture = createMapped(std::move(name), page, width, height,
                                    {0.5f / static_cast<float>(page->getPixelsWide()),
                                     0.5f / static_cast<float>(page->getPixelsHigh()), 0.0f, 0.0f});
    if (!texture) return nullptr;
    texture->flat_ = true;
    // Reads the page's CPU copy; without one, flatColor_ keeps its default opaque white.
    if (page->getPixels().size() >= 4) std::copy_n(page->getPixels().data(), 4, texture->flatColor_);
    return texture;
}

void Texture::releasePixels() {
    PixelBuffers::give(pixels_);
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<MipChain::Level>().swap(mipLevels_);
}

void Texture::keepTopRows(int rows) {
    const size_t bytes = static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(width_) * 4u;
    if (bytes >= pixels_.size()) return;
    // Copied into a smaller vector because shrinking in place would keep the full allocation.
    std::vector<uint8_t> top(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(bytes));
    PixelBuffers::give(pixels_);
    pixels_.swap(top);
}

bool Texture::restorePixels(std::vector<uint8_t> pixels) {
    if (isView() || !sizesAgree(width_, height_, pixels.size())) return false;
    pixels_ = std::move(pixels);
    return true;
}

size_t Texture::getByteCount() const {
    if (isView()) return 0;
    size_t bytes = pixels_.size() + MipChain::byteCount(mipLevels_);
    if (deviceHandle != 0) {
        // A mipmapped 64 x 64 picture counts 16384 + 5461 = 21845 bytes.
        const size_t level0 = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u;
        // A full chain of mipmaps adds a third.
        bytes += mipmapped_ ? level0 + level0 / 3u : level0;
    }
    return bytes;
}

bool Texture::updatePixels(int width, int height, std::vector<uint8_t> pixels) {
    if (!sizesAgree(width, height, pixels.size())) return false;
    width_ = width;
    height_ = height;
    PixelBuffers::give(pixels_);
    pixels_ = std::move(pixels);
    mipLevels_.clear();  // they were the old picture's
    ++generation_;
    return true;
}

Texture::~Texture() {
    // Runs before any member is destroyed, so the owner can still read the handle. The pointer is
    // not counted: an owner that goes first must clear it.
    if (deviceOwner) deviceOwner->onTextureDestroyed(*this);
    PixelBuffers::give(pixels_);
}

}  // namespace pd
