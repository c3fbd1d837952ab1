// TextureCache: loads each picture once by its asset name and shares it. A picture that is
// missing or cannot be decoded is logged once with its name and replaced by a visible
// placeholder (magenta and white checks, 64 × 64), never a crash. After a scene change the
// director asks the cache to release the textures that no node uses any more. Game thread only.
#pragma once

#include <map>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

namespace pd {

class TextureCache {
public:
    static TextureCache& instance();

    /// The texture of `name`, loading and decoding it on first use; the placeholder when it
    /// cannot be read. Never null.
    Texture* getTexture(const std::string& name);
    /// True when `name` is cached (loaded or placeholder).
    bool contains(const std::string& name) const;
    /// Drops the textures that only the cache still references.
    void releaseUnused();
    void releaseAll();
    /// Bytes held by all cached textures.
    size_t getTotalBytes() const;
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace pd
