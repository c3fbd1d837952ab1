// Atlas: the pages and regions of a texture atlas text file (".atlas"), in the older line
// format (xy / size / orig / offset / rotate / index) and the newer one (bounds / offsets /
// rotate in degrees). Plain data; shared read-only by the skeleton data made with it.
// Made by Atlas::parse, which reports failure. Any thread; no GL, no files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pd {

struct AtlasPage {
    std::string name;  // the picture file, a bare asset name
    int width = 0;     // page size in pixels; 0 when the file does not say
    int height = 0;
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;                               // index into Atlas::pages()
    int x = 0, y = 0;                           // top-left corner in page pixels, y down
    int width = 0, height = 0;                  // the packed image, unrotated (it covers height × width when rotated)
    int originalWidth = 0, originalHeight = 0;  // before whitespace was trimmed
    int offsetX = 0, offsetY = 0;               // trimmed image inside the original, from bottom-left
    bool rotated = false;                       // stored turned 90° counter-clockwise in the page
    int index = -1;                             // frame number in a sequence, -1 when not part of one

    /// Texture coordinates (u right, v down, 0..1) of the image's corners: bottom-left,
    /// bottom-right, top-left, top-right of the upright image. Page size must be > 0.
    void computeUVs(int pageWidth, int pageHeight, float out[8]) const;
};

class Atlas;

struct AtlasResult {
    std::shared_ptr<const Atlas> atlas;
    std::string error;  // "Puppy.atlas:12: field 'xy': ..." when atlas is null
    bool ok() const { return atlas != nullptr; }
};

class Atlas {
public:
    static constexpr size_t kMaxPages = 64;
    static constexpr size_t kMaxRegions = 10000;
    static constexpr int kMaxPixels = 1 << 15;  // page and region coordinates above this are refused

    Atlas(std::vector<AtlasPage> pages, std::vector<AtlasRegion> regions, std::string fileName = {})
        : pages_(std::move(pages)), regions_(std::move(regions)), fileName_(std::move(fileName)) {}

    /// Parses the text of the atlas `fileName` (used in messages only).
    static AtlasResult parse(std::string_view text, const std::string& fileName);

    /// The atlas file it was read from, for messages ("" when made in code).
    const std::string& fileName() const { return fileName_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    /// The region called `name` (the lowest index when it is a sequence); null when missing.
    const AtlasRegion* findRegion(const std::string& name) const;
    int findRegionIndex(const std::string& name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::string fileName_;
};

}  // namespace pd
