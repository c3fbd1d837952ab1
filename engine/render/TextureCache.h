// TextureCache: loads each picture once by its asset name and shares it. A picture the asset
// pack's page table (PictureTable) knows is a view into its atlas page (the page is loaded
// once for all its pictures) or a flat colour; any other picture, or one whose page cannot be
// read, is loaded from its own file. A picture that is missing, not a PNG, damaged (a chunk's
// checksum) or cannot be decoded is logged once with its name and replaced by a visible placeholder (magenta and white checks: 1024 ×
// 768 for names that read as backgrounds, else 64 × 64), never a crash. Pages of a scene still
// to come can be decoded ahead (preloadGroup): on a worker thread where the host has threads,
// else one picture per frame (pumpPreloads); the pictures of a scene being built that nothing
// decoded ahead are decoded side by side, on helper threads too (decodeTogether). After a
// scene change the director asks the cache to release the textures that no node uses any more. Pictures decoded ahead become textures
// before any scene asks for them (stageDecoded), so the renderer can upload them ahead a part
// a frame; their mipmap levels are built with the decode. Process-wide; game thread only (the
// worker and the helpers touch only their own queue and the file system's asset reads).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Size.h"
#include "engine/render/PictureTable.h"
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
    /// Threads beside the worker that decodeTogether() may use.
    static constexpr unsigned kMaxHelpers = 2;

    static TextureCache& instance();
    ~TextureCache();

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
    /// The same without counting a scene change (pictures decoded ahead are kept as they are).
    void releaseUnusedTextures();
    void releaseAll();
    /// Bytes held by all cached textures and by pictures decoded ahead.
    size_t getTotalBytes() const;
    /// Bytes held by the cached textures alone: the same at the same frame of every run, while
    /// what is decoded ahead depends on how fast the worker is.
    size_t getTextureBytes() const;
    /// Bytes of pictures decoded ahead and not yet asked for (part of getTotalBytes).
    size_t getPreloadedBytes() const;

    /// The asset pack's page table, read on first use (empty when the pack has none, logged).
    const PictureTable& pictureTable();
    /// Decodes ahead the pages of `group` and the large pictures of the group that stay alone,
    /// so the scene that shows them builds without decoding. Pictures already cached or queued
    /// are skipped. Decoded pictures nobody asked for are dropped two scene changes later.
    void preloadGroup(const std::string& group);
    /// Decodes the picture files `names` (asset names) now, side by side, for a screen that is
    /// being built with them not decoded ahead: they go before everything queued ahead, to the
    /// worker and to up to kMaxHelpers more threads (as many as the cores beyond two allow),
    /// and the game thread, once it asks for one still queued, decodes that one itself, or
    /// another of them while it waits. So the build waits about as long as the largest picture
    /// takes rather than all of them in a row. Names cached, decoded or being decoded are left
    /// as they are; what nobody asks for is dropped two scene changes later, as a picture
    /// decoded ahead. Without threads (a browser build without them), nothing: the pictures
    /// decode as they are asked for.
    void decodeTogether(const std::vector<std::string>& names);
    /// Decodes ahead the picture files `names` (asset names). A name already cached is kept
    /// through the next scene changes instead, as one decoded ahead would be (the screen being
    /// left shows it, the one that may come back needs it).
    void preload(const std::vector<std::string>& names);
    /// Forgets what was decoded, queued or kept ahead for `names` (a screen that will not come
    /// after all); textures that nodes use stay, kept ones that none uses are released at once.
    void forgetPreloaded(const std::vector<std::string>& names);
    /// Without a worker thread: decodes one queued picture. With one: nothing. The director
    /// calls it once a frame.
    void pumpPreloads();
    /// Makes textures of the pictures the worker has decoded ahead, without copying their
    /// pixels (they are still dropped two scene changes later if nobody asks for them). The
    /// director calls it once a frame.
    void stageDecoded();
    /// The textures made ahead that no scene has asked for yet, oldest first: what the renderer
    /// uploads ahead.
    std::vector<Texture*> texturesDecodedAhead() const;
    /// Whether decoding ahead builds the mipmap levels of mipmapped pictures: true (the
    /// default) for a renderer that uploads them, false for one that only counts, which would
    /// only hold them.
    void setBuildsMipLevels(bool builds) { buildsMipLevels_ = builds; }
    /// True while pictures queued for decoding ahead are not all decoded yet.
    bool isDecodingAhead() const;
    /// Waits until every queued picture is decoded (tests and benchmarks).
    void finishPreloads();
    /// Forgets every picture queued or decoded ahead (a jump straight to a screen).
    void dropPreloaded();
    /// Reads the file of `texture` again and gives it back its pixels (after they were released
    /// on upload and the GPU copy was lost). False when it cannot.
    bool reloadPixels(Texture& texture);
    size_t getTextureCount() const { return textures_.size(); }
    /// The `count` textures holding the most bytes, largest first, for dumps.
    std::vector<std::pair<std::string, size_t>> largestTextures(size_t count) const;

    /// The placeholder size used for `name`: the design area for backgrounds, else 64 × 64.
    static Size placeholderSizeFor(const std::string& name);

    /// Decodes PNG bytes to RGBA8, row 0 at the top: every file passes PngCheck first, so
    /// anything else, or a PNG with a damaged chunk, is refused; then the fast path
    /// (PngDecoder) or the general decoder reads it. Empty on failure, with the reason in
    /// `error` (naming the chunk where one is at fault).
    static std::optional<std::vector<uint8_t>> decode(const std::vector<uint8_t>& bytes, int& width, int& height,
                                                      std::string& error);

private:
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        std::vector<MipChain::Level> mipLevels;  // built ahead for a mipmapped picture
        std::string problem;                     // why it could not be decoded ("" when it was)
        unsigned generation = 0;
    };
    struct Staged {
        std::string name;
        RefPtr<Texture> texture;
        unsigned generation = 0;
    };
    Texture* load(const std::string& name);
    /// Gives a page of the table its index and white texel (a page read as a file).
    void describePage(Texture& texture);
    /// Gives a picture the table cuts into parts its parts.
    void describeParts(Texture& texture);
    /// Gives `texture` the table's cover rectangles, where it hides what is under it.
    void describeCover(Texture& texture);
    Texture* loadFromTable(const std::string& name, const PictureTable::Entry& entry);
    Texture* flatPage(const uint8_t rgba[4]);
    /// Reads and decodes the asset `name` (or, for the writable directory followed by a bare
    /// name, the picture the game saved there) as it is stored (the asset tools spread colour
    /// into the transparent pixels of every picture), with its mipmap levels when `mipLevels`.
    /// Any thread for assets.
    static Decoded decodeFile(const std::string& name, bool mipLevels = false);
    /// The texture of a picture decoded ahead (its pixels moved in); null when it has none.
    Texture* textureFromDecoded(const std::string& name, Decoded& decoded);
    /// The decoded picture queued or decoded ahead for `name`, waiting for the worker when it is
    /// still at it; nothing when it was never queued.
    std::optional<Decoded> takePreloaded(const std::string& name);
    void startWorker();
    /// Starts the helpers for decodeTogether() when they are not running.
    void startHelpers();
    void stopWorker();
    /// The worker (`decodesAhead`: every job) or a helper (urgent jobs only).
    void workerLoop(bool decodesAhead);
    /// Takes the first queued job and decodes it with `lock` (on mutex_) let go meanwhile; its
    /// result joins the decoded pictures.
    void decodeFront(std::unique_lock<std::mutex>& lock);
    /// True while a thread decodes `name` (mutex_ held).
    bool isBusy(const std::string& name) const;
    /// True when `name` needs no decoding ahead: not a bare name, still arriving (decoded when
    /// drawn, not remembered as missing), decoded already, being decoded or waiting to be
    /// staged (mutex_ held). The queue is the caller's to look at.
    bool needsNoDecode(const std::string& name) const;

    std::map<std::string, RefPtr<Texture>> textures_;
    std::unique_ptr<PictureTable> table_;
    const void* tableSource_ = nullptr;  // the file system the table was read from

    // Decoding ahead. `mutex_` guards the queue, the results and `busy_`; urgent jobs come first
    // in the queue.
    struct Job {
        std::string name;
        bool mipLevels = false;
        bool urgent = false;  // for a screen being built now (decodeTogether): the helpers take it too
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::map<std::string, Decoded> preloaded_;
    std::vector<std::string> busy_;  // the names the threads decode now
    unsigned generation_ = 0;        // scene changes seen by releaseUnused
    std::thread worker_;
    std::vector<std::thread> helpers_;
    bool stopping_ = false;
    std::vector<Staged> staged_;  // game thread only, oldest first
    std::vector<Staged> kept_;    // cached textures kept for a screen that may come back
    bool buildsMipLevels_ = true;
};

}  // namespace pd
