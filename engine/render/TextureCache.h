// TextureCache: loads each picture once by its asset name and shares it. A picture that is
// missing or cannot be decoded is logged once with its name and replaced by a visible
// placeholder (magenta and white checks: 1024 × 768 for names that read as backgrounds, else
// 64 × 64), never a crash. After a scene change the director asks the cache to release the
// textures that no node uses any more. Process-wide; game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

namespace pd {

class TextureCache {
public:
    /// Pictures larger than this on either side, or with more pixels in all, are refused with
    /// a log line naming them: the game's largest picture is a 4096 × 768 race track, and a
    /// flat PNG of a few hundred kilobytes could otherwise ask for hundreds of megabytes.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int64_t kMaxPicturePixels = 4096 * 2048;

    static TextureCache& instance();

    /// The texture of `name`, loading and decoding it on first use; the placeholder when it
    /// cannot be read. `name` is an asset name, or the writable directory followed by a bare
    /// name (a picture the game saved). Never null.
    Texture* getTexture(const std::string& name);
    /// True when `name` is cached (loaded or placeholder).
    bool contains(const std::string& name) const;
    /// Caches `texture` under `name`, replacing any texture of that name.
    void addTexture(const std::string& name, Texture* texture);
    /// Forgets `name`, so that the next getTexture reads the file again (after it was rewritten).
    void removeTexture(const std::string& name);
    /// Drops the textures that only the cache still references, and the glyph atlases that no
    /// label uses.
    void releaseUnused();
    void releaseAll();
    /// Bytes held by all cached textures.
    size_t getTotalBytes() const;
    size_t getTextureCount() const { return textures_.size(); }

    /// The placeholder size used for `name`: the design area for backgrounds, else 64 × 64.
    static Size placeholderSizeFor(const std::string& name);

    /// Decodes PNG (or other stb-readable) bytes to RGBA8, row 0 at the top. Empty on failure,
    /// with the reason in `error`.
    static std::optional<std::vector<uint8_t>> decode(const std::vector<uint8_t>& bytes, int& width,
                                                      int& height, std::string& error);

private:
    Texture* load(const std::string& name);
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace pd
