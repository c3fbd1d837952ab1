/*
 * Renders node trees into an off-screen picture through the director's renderer, keeps the bytes
 * that come back and writes them out as PNG. The order is begin(), any number of drawNode() calls,
 * end(), then saving. The stored pixels change only in end(), so a save made while drawing is
 * still open writes the previous picture.
 */
#include "engine/scene/RenderTarget.h"

#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace pd {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // a browser build without threads saves at once
#else
constexpr bool kThreads = true;
#endif

// Wraps a result that is already known, so the caller's get() returns at once.
std::future<bool> ready(bool value) {
    std::promise<bool> promise;
    promise.set_value(value);
    return promise.get_future();
}

}  // namespace

RenderTarget* RenderTarget::create(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1 || widthPixels > kMaxSide || heightPixels > kMaxSide) {
        log(LogLevel::Warning, "render", "render target of %d x %d pixels refused", widthPixels, heightPixels);
        return nullptr;
    }
    auto* target = new (std::nothrow) RenderTarget();
    if (!target) return nullptr;
    if (!target->init()) {
        target->release();
        return nullptr;
    }
    target->width_ = widthPixels;
    target->height_ = heightPixels;
    target->setAnchorPoint({0.5f, 0.5f});
    target->setContentSize({static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
    // begin() reads the position as the centre of the captured area, so this default captures the
    // middle of the visible area.
    const Size visible = Director::instance().getVisibleSize();
    target->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    target->autorelease();
    return target;
}

// An open pass is closed here, so that the renderer is not left drawing off screen for a target
// that is gone.
RenderTarget::~RenderTarget() {
    if (drawing_) end();
}

bool RenderTarget::begin(Color4F clear) {
    // A repeated begin() joins the open pass: nothing is cleared again and the new clear colour is
    // ignored.
    if (drawing_) return true;
    Renderer* renderer = Director::instance().getRenderer();
    if (!renderer) {
        logOnce("rendertarget:norenderer", LogLevel::Warning, "render",
                "no renderer installed: render target stays empty");
        return false;
    }
    const Vec2 centre = getPosition();
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // The area is centred on the position alone; anchor, scale and parents play no part. A 200 x
    // 100 target at (400, 300) starts at (300, 250) and shows x 300..500, y 250..350.
    if (!renderer->beginOffscreen({w, h}, centre.x - w * 0.5f, centre.y - h * 0.5f, {w, h}, clear)) {
        logOnce("rendertarget:offscreen", LogLevel::Warning, "render", "renderer %s cannot draw off screen",
                renderer->describe().c_str());
        return false;
    }
    drawing_ = true;
    drawnPicture_ = false;
    return true;
}

void RenderTarget::drawNode(Node* node) {
    Renderer* renderer = Director::instance().getRenderer();
    if (!drawing_ || !node || !renderer) return;
    DrawContext context;
    context.renderer = renderer;
    context.pixelsPerUnit = 1.0f;  // the target's design area is its size in pixels
    // visit() is given the parent's transform, so a node without a parent is drawn as if it stood
    // directly in the world.
    const AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->getNodeToWorldTransform() : AffineTransform::identity();
    node->visit(context, parentToWorld);
}

void RenderTarget::end() {
    if (!drawing_) return;
    drawing_ = false;
    Renderer* renderer = Director::instance().getRenderer();
    if (!renderer) return;
    std::vector<uint8_t> pixels = renderer->endOffscreen();
    // Encoding relies on the buffer matching width_ and height_: 200 x 100 needs exactly 80000
    // bytes. Any other size leaves the earlier pixels in place, with hasDrawnPicture() false since
    // begin().
    if (pixels.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u) {
        pixels_ = std::move(pixels);
        drawnPicture_ = renderer->drawsPixels();
    }
}

std::vector<uint8_t> RenderTarget::encodePng() const { return PngEncoder::encode(pixels_, width_, height_); }

bool RenderTarget::saveToFile(const std::string& fileName) {
    if (!isBareFileName(fileName)) {
        log(LogLevel::Warning, "render", "picture not saved: \"%s\" is not a bare file name", fileName.c_str());
        return false;
    }
    if (pixels_.empty()) {
        log(LogLevel::Warning, "render", "picture \"%s\" not saved: nothing was drawn", fileName.c_str());
        return false;
    }
    const std::vector<uint8_t> png = encodePng();
    if (png.empty()) {
        log(LogLevel::Warning, "render", "picture \"%s\" not saved: PNG encoding failed", fileName.c_str());
        return false;
    }
    FileSystem& fs = FileSystem::instance();
    if (!fs.writeWritableAtomically(fileName, png)) return false;
    // The cached texture goes only after a successful write; when the write fails, the cache is
    // left as it was.
    TextureCache::instance().removeTexture(fs.getWritablePath() + fileName);
    return true;
}

std::future<bool> RenderTarget::saveToFileInBackground(const std::string& fileName) {
    // A bad name or an empty picture also takes this path, so that saveToFile() does the refusing
    // and logging in one place.
    if (!kThreads || !isBareFileName(fileName) || pixels_.empty()) return ready(saveToFile(fileName));
    FileSystem& fs = FileSystem::instance();
    TextureCache::instance().removeTexture(fs.getWritablePath() + fileName);
    // The pixels are shared with the thread, so a failed start can still save them here.
    auto pixels = std::make_shared<const std::vector<uint8_t>>(pixels_);
    // The job captures copies and not the target itself, so the target may be destroyed or drawn
    // into again while the file is being written.
    auto save = [&fs, fileName, pixels, width = width_, height = height_] {
        const std::vector<uint8_t> png = PngEncoder::encode(*pixels, width, height);
        if (png.empty()) {
            log(LogLevel::Warning, "render", "picture \"%s\" not saved: PNG encoding failed", fileName.c_str());
            return false;
        }
        return fs.writeWritableAtomically(fileName, png);
    };
    try {
        // The future from std::async waits for the job in its destructor, so a caller that drops
        // the result blocks here until the file is done. The job is passed as a copy, which keeps
        // it usable in the handler below.
        return std::async(std::launch::async, save);
    } catch (const std::system_error&) {
        return ready(save());  // no thread to be had: save now
    }
}

}  // namespace pd
