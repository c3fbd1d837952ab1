#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <stb_image.h>

#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/PixelBuffers.h"
#include "engine/render/PngCheck.h"
#include "engine/render/PngDecoder.h"

namespace pd {
namespace {

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;  // a browser build without threads decodes between frames
#else
constexpr bool kWorkerThread = true;
#endif

// The name doubles as the key in textures_, so equal colours find the same page: 255, 0, 0, 255
// gives "flat colour ff0000ff".
std::string flatPageName(const uint8_t rgba[4]) {
    char name[32];
    std::snprintf(name, sizeof name, "flat colour %02x%02x%02x%02x", rgba[0], rgba[1], rgba[2], rgba[3]);
    return name;
}

// True when `name` is the path of a file right inside the writable directory (a picture the
// game saved), with `bare` its name there.
bool inWritableDirectory(const std::string& name, std::string& bare) {
    const std::string writable = FileSystem::instance().getWritablePath();
    if (writable.empty() || name.size() <= writable.size() || name.compare(0, writable.size(), writable) != 0)
        return false;
    bare = name.substr(writable.size());
    return isBareFileName(bare);
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// The worker has to be joined before its std::thread member is destroyed; destroying a joinable
// thread terminates the program.
TextureCache::~TextureCache() { stopWorker(); }

const PictureTable& TextureCache::pictureTable() {
    FileSystem& fs = FileSystem::instance();
    if (table_ && tableSource_ == &fs) return *table_;
    table_ = std::make_unique<PictureTable>();
    tableSource_ = &fs;
    if (!fs.assetExists(PictureTable::kFileName)) return *table_;  // pictures load alone
    const auto bytes = fs.readAsset(PictureTable::kFileName);
    if (!bytes) {
        logOnce("texture:table", LogLevel::Warning, "texture", "cannot read %s: every picture loads from its own file",
                PictureTable::kFileName);
        return *table_;
    }
    std::vector<std::string> problems;
    *table_ = PictureTable::parse(std::string(bytes->begin(), bytes->end()), problems);
    // However damaged the table, one line: a font in its place would otherwise log thousands.
    logProblems(LogLevel::Warning, "texture", PictureTable::kFileName, "bad lines", problems,
                "the pictures they name load from their own files");
    return *table_;
}

TextureCache::Decoded TextureCache::decodeFile(const std::string& name, bool mipLevels) {
    Decoded decoded;
    std::optional<std::vector<uint8_t>> bytes;
    std::string bare;
    if (isBareFileName(name)) {
        bytes = FileSystem::instance().readAsset(name);
    } else if (inWritableDirectory(name, bare)) {
        bytes = FileSystem::instance().readWritable(bare);  // a picture the game saved (a photo)
    } else {
        decoded.problem = name.empty() ? "no name given" : "not an asset name";
        return decoded;
    }
    if (!bytes) {
        decoded.problem = "missing";
        return decoded;
    }
    auto pixels = decode(*bytes, decoded.width, decoded.height, decoded.problem);
    if (pixels) {
        decoded.pixels = std::move(*pixels);
        if (mipLevels) decoded.mipLevels = MipChain::build(decoded.pixels, decoded.width, decoded.height);
    }
    return decoded;
}

void TextureCache::preloadGroup(const std::string& group) {
    const PictureTable& table = pictureTable();
    // Pages are queued ahead of the pictures that have their own file, and the queue is worked
    // from the front.
    std::vector<std::string> names = table.pagesOfGroup(group);
    for (const std::string& alone : table.aloneOfGroup(group)) names.push_back(alone);
    preload(names);
}

void TextureCache::preload(const std::vector<std::string>& names) {
    bool queued = false;
    pictureTable();  // read here, on the game thread
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& name : names) {
            auto cached = textures_.find(name);
            if (cached != textures_.end()) {
                auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Staged& k) { return k.name == name; });
                if (kept == kept_.end()) {
                    kept_.push_back(Staged{name, cached->second, generation_});
                } else {
                    kept->generation = generation_;
                }
                continue;
            }
            if (needsNoDecode(name) ||
                std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; })) {
                continue;
            }
            queue_.push_back(Job{name, buildsMipLevels_ && pictureTable().isMipmapped(name), false});
            queued = true;
        }
    }
    if (!queued) return;
    if (kWorkerThread) {
        startWorker();
        wake_.notify_all();  // one woken helper would leave a job that is not urgent queued
    }
}

void TextureCache::pumpPreloads() {
    if (kWorkerThread) return;
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        job = queue_.front();
        queue_.pop_front();
    }
    Decoded decoded = decodeFile(job.name, job.mipLevels);
    std::lock_guard<std::mutex> lock(mutex_);
    decoded.generation = generation_;
    preloaded_[job.name] = std::move(decoded);
}

// False means that no decoding is left to do; results may still be waiting for stageDecoded.
bool TextureCache::isDecodingAhead() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty() || !busy_.empty();
}

void TextureCache::finishPreloads() {
    if (!kWorkerThread) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The loop leaves only through this return, so the wait below is reached only in
                // builds with a worker.
                if (queue_.empty()) return;
            }
            pumpPreloads();
        }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the worker takes its last job out of the queue before decoding
    // it, and busy_ covers that time.
    done_.wait(lock, [&] { return queue_.empty() && busy_.empty(); });
}

std::optional<TextureCache::Decoded> TextureCache::takePreloaded(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; });
    if (queued != queue_.end()) {
        // Not started yet: the game thread decodes it now rather than wait behind the others.
        queue_.erase(queued);
        return std::nullopt;
    }
    // On another thread now: the game thread decodes what the screen being built still waits
    // for meanwhile, rather than idle.
    while (isBusy(name)) {
        if (!queue_.empty() && queue_.front().urgent) {
            decodeFront(lock);
        } else {
            done_.wait(lock);
        }
    }
    auto found = preloaded_.find(name);
    if (found == preloaded_.end()) return std::nullopt;
    Decoded decoded = std::move(found->second);
    preloaded_.erase(found);
    return decoded;
}

void TextureCache::forgetPreloaded(const std::vector<std::string>& names) {
    auto named = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    staged_.erase(std::remove_if(staged_.begin(), staged_.end(), [&](const Staged& s) { return named(s.name); }),
                  staged_.end());
    const size_t keptBefore = kept_.size();
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Staged& k) { return named(k.name); }),
                kept_.end());
    // Kept pictures no node shows go now, not at the next scene change: the screen that asks
    // for its own pictures next should not find the forgotten ones still taking room.
    if (kept_.size() != keptBefore) releaseUnusedTextures();
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& job) { return named(job.name); }),
                 queue_.end());
    // One the worker decodes now lands in the results and goes two scene changes later.
    for (auto it = preloaded_.begin(); it != preloaded_.end();) {
        it = named(it->first) ? preloaded_.erase(it) : std::next(it);
    }
}

void TextureCache::stageDecoded() {
    // Results are moved out under the lock and made into textures after it is released, so the
    // worker can store its next picture meanwhile.
    std::vector<std::pair<std::string, Decoded>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = preloaded_.begin(); it != preloaded_.end();) {
            // A picture that could not be decoded stays for load(), which logs why.
            if (it->second.pixels.empty()) {
                ++it;
                continue;
            }
            ready.emplace_back(it->first, std::move(it->second));
            it = preloaded_.erase(it);
        }
    }
    for (auto& [name, decoded] : ready) {
        const unsigned generation = decoded.generation;
        if (Texture* texture = textureFromDecoded(name, decoded)) {
            // The generation of the decoding is carried over, so staging does not make a picture
            // younger. The RefPtr keeps the texture alive once the autorelease pool drains.
            staged_.push_back(Staged{name, RefPtr<Texture>(texture), generation});
        }
    }
}

// The pointers are borrowed from staged_. They hold until an entry is taken by getTexture,
// forgotten, dropped or aged out, so ask again rather than store them.
std::vector<Texture*> TextureCache::texturesDecodedAhead() const {
    std::vector<Texture*> out;
    out.reserve(staged_.size());
    for (const Staged& s : staged_) out.push_back(s.texture.get());
    return out;
}

Texture* TextureCache::textureFromDecoded(const std::string& name, Decoded& decoded) {
    if (decoded.pixels.empty()) return nullptr;
    Texture* texture = Texture::createWithPixels(name, decoded.width, decoded.height, std::move(decoded.pixels));
    if (!texture) return nullptr;
    texture->setReloadable(true);
    texture->setMipmapped(pictureTable().isMipmapped(name));
    texture->setMipLevels(std::move(decoded.mipLevels));
    describePage(*texture);  // a page decoded ahead or read now
    describeParts(*texture);
    describeCover(*texture);
    return texture;
}

void TextureCache::dropPreloaded() {
    staged_.clear();
    kept_.clear();
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    // The queue was emptied first, so this waits for one decode at most. The results are cleared
    // after it, since the worker stores its picture before it clears busy_.
    done_.wait(lock, [&] { return busy_.empty(); });
    preloaded_.clear();
}

void TextureCache::startWorker() {
    if (worker_.joinable()) return;
    stopping_ = false;
    worker_ = std::thread([this] { workerLoop(true); });
}

void TextureCache::startHelpers() {
    if (!helpers_.empty()) return;  // (stopping_ is false: stopWorker() left it so)
    const unsigned cores = std::thread::hardware_concurrency();
    // The game thread and the worker decode too; on two cores they have both.
    const unsigned count = std::min(kMaxHelpers, cores > 2 ? cores - 2 : 0u);
    for (unsigned i = 0; i < count; ++i) helpers_.emplace_back([this] { workerLoop(false); });
}

void TextureCache::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    preloaded_.clear();
    stopping_ = false;
}

void TextureCache::workerLoop(bool decodesAhead) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && (decodesAhead || queue_.front().urgent)); });
        if (stopping_) return;
        decodeFront(lock);
    }
}

void TextureCache::decodeFront(std::unique_lock<std::mutex>& lock) {
    const Job job = queue_.front();
    queue_.pop_front();
    busy_.push_back(job.name);
    lock.unlock();
    Decoded decoded = decodeFile(job.name, job.mipLevels);
    lock.lock();
    decoded.generation = generation_;
    preloaded_[job.name] = std::move(decoded);
    busy_.erase(std::find(busy_.begin(), busy_.end(), job.name));
    done_.notify_all();
}

bool TextureCache::isBusy(const std::string& name) const {
    return std::find(busy_.begin(), busy_.end(), name) != busy_.end();
}

bool TextureCache::needsNoDecode(const std::string& name) const {
    return !isBareFileName(name) || FileSystem::instance().isArriving(name) || preloaded_.count(name) || isBusy(name) ||
           std::any_of(staged_.begin(), staged_.end(), [&](const Staged& s) { return s.name == name; });
}

void TextureCache::decodeTogether(const std::vector<std::string>& names) {
    if (!kWorkerThread) return;
    pictureTable();  // read here, on the game thread
    std::vector<Job> urgent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& name : names) {
            if (textures_.count(name) || needsNoDecode(name) ||
                std::any_of(urgent.begin(), urgent.end(), [&](const Job& job) { return job.name == name; })) {
                continue;
            }
            // Queued ahead already: it moves up with the others.
            queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.name == name; }),
                         queue_.end());
            urgent.push_back(Job{name, buildsMipLevels_ && pictureTable().isMipmapped(name), true});
        }
        queue_.insert(queue_.begin(), urgent.begin(), urgent.end());
    }
    if (urgent.empty()) return;
    startWorker();
    startHelpers();
    wake_.notify_all();
}

bool TextureCache::reloadPixels(Texture& texture) {
    if (texture.isView() || !texture.isReloadable()) return false;
    const std::string& name = texture.getName();
    Decoded decoded = decodeFile(name);
    if (decoded.pixels.empty() || decoded.width != texture.getPixelsWide() ||
        decoded.height != texture.getPixelsHigh()) {
        logOnce("texture:reload:" + texture.getName(), LogLevel::Warning, "texture",
                "cannot read picture \"%s\" again after the GPU lost it (%s)", texture.getName().c_str(),
                decoded.problem.empty() ? "its size changed" : decoded.problem.c_str());
        return false;
    }
    return texture.restorePixels(std::move(decoded.pixels));
}

// One 1 x 1 texture serves all flat pictures of a colour. Each of them holds a reference to it,
// and once the last is gone releaseUnusedTextures can free it.
Texture* TextureCache::flatPage(const uint8_t rgba[4]) {
    const std::string name = flatPageName(rgba);
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    Texture* page = Texture::createWithPixels(name, 1, 1, std::vector<uint8_t>(rgba, rgba + 4));
    if (page) textures_[name] = RefPtr<Texture>(page);
    return page;
}

Texture* TextureCache::loadFromTable(const std::string& name, const PictureTable::Entry& entry) {
    if (entry.flat) {
        Texture* page = flatPage(entry.rgba);
        return page ? Texture::createFlat(name, page, entry.width, entry.height) : nullptr;
    }
    Texture* page = getTexture(entry.page);
    if (!page || page->isPlaceholder()) return nullptr;  // logged with the page's name; the picture loads alone
    Texture* view = Texture::createView(name, page, entry.x, entry.y, entry.width, entry.height);
    if (view) {
        describeParts(*view);  // a picture with a wide transparent margin is drawn without it
        describeCover(*view);
        // Copies on other pages are known by the page's index and mapping only: a copy is
        // drawn while its page is drawn anyway, so nothing here loads or holds that page.
        for (const PictureTable::Copy& copy : entry.copies) {
            const PictureTable::Page* other = pictureTable().findPage(copy.page);
            if (!other) continue;
            const float pw = static_cast<float>(other->width), ph = static_cast<float>(other->height);
            view->addCopy({pictureTable().pageIndex(copy.page),
                           {static_cast<float>(copy.x) / pw, static_cast<float>(copy.y) / ph,
                            static_cast<float>(entry.width) / pw, static_cast<float>(entry.height) / ph}});
        }
    }
    if (!view) {
        logOnce("texture:view:" + name, LogLevel::Warning, "texture",
                "picture \"%s\" lies outside its page \"%s\" (%d x %d): loading it alone", name.c_str(),
                entry.page.c_str(), page->getPixelsWide(), page->getPixelsHigh());
    }
    return view;
}

Size TextureCache::placeholderSizeFor(const std::string& name) {
    // Backgrounds are named "...BG...", "..._bg..." or "...bglandscape..."; a stand-in of the
    // screen's size keeps their scene's layout and hit areas readable. Buttons on backgrounds
    // ("BGBtn") are small.
    const std::string lower = lowerCase(name);
    // So "LevelBG.png" gets 1024 x 768, while "ShopBGBtn.png" gets 64 x 64.
    if (lower.find("bg") != std::string::npos && lower.find("btn") == std::string::npos) {
        return {1024.0f, 768.0f};
    }
    return {64.0f, 64.0f};
}

std::optional<std::vector<uint8_t>> TextureCache::decode(const std::vector<uint8_t>& bytes, int& width, int& height,
                                                         std::string& error) {
    width = height = 0;
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "file too large";
        return std::nullopt;
    }
    // The gate, a step of its own before any decoder: PNG only, every chunk's checksum intact.
    std::vector<uint8_t> cleaned;
    if (!PngCheck::check(bytes, cleaned, error)) return std::nullopt;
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
    // Into a buffer a picture let go, when one fits: its pages are mapped already.
    std::vector<uint8_t> pixels = PixelBuffers::take(PngDecoder::bufferBytes(w, h));
    if (PngDecoder::decode(input.data(), input.size(), kMaxPictureSide, kMaxPicturePixels, pixels, width, height)) {
        return pixels;
    }
    stbi_uc* data = stbi_load_from_memory(input.data(), length, &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return std::nullopt;
    }
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(data);
    width = w;
    height = h;
    return pixels;
}

Texture* TextureCache::load(const std::string& name) {
    StartupTimeline::Span span("pictures read and decoded");
    if (isBareFileName(name)) {
        if (const PictureTable::Entry* entry = pictureTable().find(name)) {
            if (Texture* texture = loadFromTable(name, *entry)) return texture;
        }
        if (std::optional<Decoded> decoded = takePreloaded(name)) {
            if (Texture* texture = textureFromDecoded(name, *decoded)) return texture;
        }
    }
    Decoded decoded = decodeFile(name);
    std::string problem = decoded.problem;
    if (!decoded.pixels.empty()) {
        if (Texture* texture = textureFromDecoded(name, decoded)) return texture;
        problem = "out of memory";
    }
    logOnce("texture:" + name, LogLevel::Warning, "texture", "cannot load picture \"%s\" (%s): showing a placeholder",
            name.c_str(), problem.c_str());
    const Size size = placeholderSizeFor(name);
    return Texture::createPlaceholder(name, static_cast<int>(size.width), static_cast<int>(size.height));
}

Texture* TextureCache::getTexture(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    auto ahead = std::find_if(staged_.begin(), staged_.end(), [&](const Staged& s) { return s.name == name; });
    if (ahead != staged_.end()) {
        // Made (and perhaps uploaded) ahead: from now on an ordinary cached texture.
        Texture* texture = ahead->texture.get();
        // The map takes its reference before the staged entry is erased, so the count does not
        // fall to zero in between.
        textures_[name] = ahead->texture;
        staged_.erase(ahead);
        return texture;
    }
    Texture* texture = load(name);
    if (!texture) {
        // Only an allocation failure gets here; a tiny stand-in still keeps callers safe.
        texture = Texture::createPlaceholder(name, 1, 1);
        if (!texture) return nullptr;
    }
    textures_[name] = RefPtr<Texture>(texture);
    return texture;
}

void TextureCache::describeParts(Texture& texture) {
    const std::vector<PictureTable::Part>* parts = pictureTable().partsOf(texture.getName());
    if (!parts) return;
    std::vector<Texture::Part> drawn;
    drawn.reserve(parts->size());
    for (const PictureTable::Part& p : *parts) {
        // A part beyond the picture (a table made from other pictures) is left out, not drawn.
        if (p.x + p.width > texture.getPixelsWide() || p.y + p.height > texture.getPixelsHigh()) continue;
        drawn.push_back({p.x, p.y, p.width, p.height, p.opaque});
    }
    texture.setParts(std::move(drawn));
}

void TextureCache::describeCover(Texture& texture) {
    const std::vector<PictureTable::Cover>* covers = pictureTable().coversOf(texture.getName());
    if (!covers) return;
    std::vector<Texture::Cover> kept;
    for (const PictureTable::Cover& c : *covers) {
        // A cover beyond the picture (a table made from other pictures) would hide what shows.
        if (c.x + c.width > texture.getPixelsWide() || c.y + c.height > texture.getPixelsHigh()) return;
        kept.push_back({c.x, c.y, c.width, c.height});
    }
    texture.setCovers(std::move(kept));
}

void TextureCache::describePage(Texture& texture) {
    const PictureTable::Page* page = pictureTable().findPage(texture.getName());
    // If the file's size differs from the table's, the table's positions would point at the wrong
    // texels, so the page gets neither an index nor a white texel.
    if (!page || page->width != texture.getPixelsWide() || page->height != texture.getPixelsHigh()) return;
    texture.setPageIndex(pictureTable().pageIndex(page->file));
    if (page->hasWhite()) {
        // Aims at the middle of the white patch, as far from its edges as possible: a patch 4 wide
        // at x = 100 on a page 1024 wide gives 102 / 1024.
        texture.setWhiteTexel((static_cast<float>(page->whiteX) + 0.5f * static_cast<float>(page->whiteWidth)) /
                                  static_cast<float>(page->width),
                              (static_cast<float>(page->whiteY) + 0.5f * static_cast<float>(page->whiteHeight)) /
                                  static_cast<float>(page->height));
    }
}

bool TextureCache::contains(const std::string& name) const { return textures_.count(name) != 0; }

// A null texture removes the entry. Nodes that hold a replaced texture keep showing the old one,
// since only the cache's reference moves.
void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (!texture) {
        textures_.erase(name);
        return;
    }
    textures_[name] = RefPtr<Texture>(texture);
}

void TextureCache::removeTexture(const std::string& name) { textures_.erase(name); }

void TextureCache::releaseUnused() {
    releaseUnusedTextures();
    // Pictures decoded ahead for a scene that did not come within two scene changes.
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    staged_.erase(std::remove_if(staged_.begin(), staged_.end(),
                                 [&](const Staged& s) { return generation_ - s.generation >= 2; }),
                  staged_.end());
    // Kept for a screen that did not come back within two scene changes: the next pass frees
    // them if no node took them meanwhile.
    kept_.erase(
        std::remove_if(kept_.begin(), kept_.end(), [&](const Staged& k) { return generation_ - k.generation >= 2; }),
        kept_.end());
    for (auto it = preloaded_.begin(); it != preloaded_.end();) {
        if (generation_ - it->second.generation >= 2) {
            it = preloaded_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::releaseUnusedTextures() {
    // Glyph atlases are textures too; the director's one call after a scene change frees both.
    FontAtlas::releaseUnused();
    // A texture still waiting in the autorelease pool counts as used until the pool drains. A
    // page is used by its views: once they go, the next pass frees the page.
    for (bool erased = true; erased;) {
        erased = false;
        for (auto it = textures_.begin(); it != textures_.end();) {
            // A count of one is the cache's own reference. A picture in kept_ has at least two, so
            // it survives this pass.
            if (it->second->getReferenceCount() == 1) {
                it = textures_.erase(it);
                erased = true;
            } else {
                ++it;
            }
        }
    }
}

void TextureCache::releaseAll() {
    stopWorker();
    PixelBuffers::clear();
    staged_.clear();
    kept_.clear();
    textures_.clear();
    table_.reset();
    tableSource_ = nullptr;
}

std::vector<std::pair<std::string, size_t>> TextureCache::largestTextures(size_t count) const {
    std::vector<std::pair<std::string, size_t>> all;
    for (const auto& entry : textures_) {
        // Views report 0 bytes and are left out; their page stands for them.
        if (entry.second->getByteCount() > 0) all.emplace_back(entry.first, entry.second->getByteCount());
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        // Equal sizes are ordered by name, so the list comes out the same from run to run.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (all.size() > count) all.resize(count);
    return all;
}

size_t TextureCache::getPreloadedBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t total = 0;
    for (const Staged& s : staged_) total += s.texture->getByteCount();
    for (const auto& entry : preloaded_)
        total += entry.second.pixels.size() + MipChain::byteCount(entry.second.mipLevels);
    return total;
}

size_t TextureCache::getTextureBytes() const {
    size_t total = 0;
    for (const auto& entry : textures_) total += entry.second->getByteCount();
    return total;
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    for (const auto& entry : textures_) total += entry.second->getByteCount();
    for (const Staged& s : staged_) total += s.texture->getByteCount();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : preloaded_)
        total += entry.second.pixels.size() + MipChain::byteCount(entry.second.mipLevels);
    return total;
}

}  // namespace pd
