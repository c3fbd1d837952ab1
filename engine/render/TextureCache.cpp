#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

constexpr uint8_t kPngSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Walks a PNG's chunks before the decoder sees them: each must fit in the file, and the
// picture data must follow the header. Data chunks of length zero carry nothing, but the
// decoder copies their "bytes" from a null buffer when one comes first, so they are left out
// of `cleaned` (then non-empty, and what to decode). Other files pass untouched. False with
// `error` for a broken chunk stream.
bool checkPngChunks(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& cleaned, std::string& error) {
    cleaned.clear();
    if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        return true;
    }
    bool sawHeader = false, sawData = false, emptyData = false;
    size_t pos = sizeof kPngSignature;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 12) {
            error = "PNG chunk cut short at byte " + std::to_string(pos);
            return false;
        }
        const uint32_t length = bigEndian32(&bytes[pos]);
        const char* type = reinterpret_cast<const char*>(&bytes[pos + 4]);
        if (length > bytes.size() - pos - 12) {
            error = "PNG chunk of " + std::to_string(length) + " bytes runs past the end of the file";
            return false;
        }
        if (!sawHeader && std::memcmp(type, "IHDR", 4) != 0) {
            error = "PNG does not start with its header chunk";
            return false;
        }
        sawHeader = true;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            sawData = true;
            emptyData = emptyData || length == 0;
        }
        pos += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!sawData) {
        error = "PNG has no picture data";
        return false;
    }
    if (!emptyData) return true;
    cleaned.assign(bytes.begin(), bytes.begin() + sizeof kPngSignature);
    for (size_t at = sizeof kPngSignature; at < pos;) {
        const size_t chunk = 12 + static_cast<size_t>(bigEndian32(&bytes[at]));
        if (!(chunk == 12 && std::memcmp(&bytes[at + 4], "IDAT", 4) == 0)) {
            cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        }
        at += chunk;
    }
    return true;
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
    std::vector<uint8_t> cleaned;
    if (!checkPngChunks(bytes, cleaned, error)) return std::nullopt;
    const std::vector<uint8_t>& input = cleaned.empty() ? bytes : cleaned;
    const int length = static_cast<int>(input.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(input.data(), length, &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<int64_t>(w) * h > kMaxPicturePixels) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(input.data(), length, &w, &h, &channels, 4);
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
