#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>

#include <stb_image.h>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/FontAtlas.h"

namespace pd {
namespace {

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Fully transparent pixels take the mean colour of their visible neighbours. They stay
// invisible, but filtering at a picture's edge then mixes in the edge's own colour instead of
// the black that transparent pixels usually store (no dark fringe on scaled sprites).
void bleedIntoTransparent(std::vector<uint8_t>& pixels, int width, int height) {
    const std::vector<uint8_t> source = pixels;
    auto at = [&](int x, int y) { return &source[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y)[3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint8_t* q = at(nx, ny);
                    if (q[3] == 0) continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
            p[0] = static_cast<uint8_t>(r / n);
            p[1] = static_cast<uint8_t>(g / n);
            p[2] = static_cast<uint8_t>(b / n);
        }
    }
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Size TextureCache::placeholderSizeFor(const std::string& name) {
    // Backgrounds are named "...BG...", "..._bg..." or "...bglandscape..."; a stand-in of the
    // screen's size keeps their scene's layout and hit areas readable. Buttons on backgrounds
    // ("BGBtn") are small.
    const std::string lower = lowerCase(name);
    if (lower.find("bg") != std::string::npos && lower.find("btn") == std::string::npos) {
        return {1024.0f, 768.0f};
    }
    return {64.0f, 64.0f};
}

std::optional<std::vector<uint8_t>> TextureCache::decode(const std::vector<uint8_t>& bytes, int& width,
                                                         int& height, std::string& error) {
    width = height = 0;
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "file too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return std::nullopt;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(data);
    width = w;
    height = h;
    return pixels;
}

Texture* TextureCache::load(const std::string& name) {
    FileSystem& fs = FileSystem::instance();
    std::optional<std::vector<uint8_t>> bytes;
    std::string problem;
    if (isBareFileName(name)) {
        bytes = fs.readAsset(name);
        if (!bytes) problem = "missing";
    } else {
        const std::string writable = fs.getWritablePath();
        const bool inWritable = !writable.empty() && name.size() > writable.size() &&
                                name.compare(0, writable.size(), writable) == 0 &&
                                isBareFileName(name.substr(writable.size()));
        if (inWritable) {
            bytes = fs.readWritable(name.substr(writable.size()));
            if (!bytes) problem = "missing";
        } else {
            problem = name.empty() ? "no name given" : "not an asset name";
        }
    }
    if (bytes) {
        int width = 0, height = 0;
        auto pixels = decode(*bytes, width, height, problem);
        if (pixels) {
            bleedIntoTransparent(*pixels, width, height);
            Texture* texture = Texture::createWithPixels(name, width, height, std::move(*pixels));
            if (texture) return texture;
            problem = "out of memory";
        }
    }
    logOnce("texture:" + name, LogLevel::Warning, "texture", "cannot load picture \"%s\" (%s): showing a placeholder",
            name.c_str(), problem.c_str());
    const Size size = placeholderSizeFor(name);
    return Texture::createPlaceholder(name, static_cast<int>(size.width), static_cast<int>(size.height));
}

Texture* TextureCache::getTexture(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    Texture* texture = load(name);
    if (!texture) {
        // Only an allocation failure gets here; a tiny stand-in still keeps callers safe.
        texture = Texture::createPlaceholder(name, 1, 1);
        if (!texture) return nullptr;
    }
    textures_[name] = RefPtr<Texture>(texture);
    return texture;
}

bool TextureCache::contains(const std::string& name) const {
    return textures_.count(name) != 0;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (!texture) {
        textures_.erase(name);
        return;
    }
    textures_[name] = RefPtr<Texture>(texture);
}

void TextureCache::removeTexture(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::releaseUnused() {
    // Glyph atlases are textures too; the director's one call after a scene change frees both.
    FontAtlas::releaseUnused();
    // A texture still waiting in the autorelease pool counts as used until the pool drains.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::releaseAll() {
    textures_.clear();
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    for (const auto& entry : textures_) total += entry.second->getByteCount();
    return total;
}

}  // namespace pd
