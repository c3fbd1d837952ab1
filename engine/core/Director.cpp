#include "engine/core/Director.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace pd {

// A queued request; its RefPtr keeps the scene alive until the request is applied.
struct Director::SceneChange {
    enum class Kind { Run, Replace, Push, Pop };
    Kind kind = Kind::Run;
    RefPtr<Scene> scene;
    Transition transition;
    bool dropSuspended = false;  // also release the scenes below the running one
};

// An animated replacement in progress. The incoming scene is held here and not on the stack until
// finishTransition puts it there.
struct Director::TransitionState {
    RefPtr<Scene> outgoing;
    RefPtr<Scene> incoming;
    Transition transition;
    double elapsed = 0.0;
    bool dropSuspended = false;
};

Director& Director::instance() {
    // Never destroyed: nodes that outlive main (static game objects) still reach it safely.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), eventDispatcher_(new EventDispatcher()) {}

Director::~Director() = default;

// --- Scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // With a scene already running or queued, a second run request becomes a replacement, so it
    // does not stack another scene.
    if (!stack_.empty() || !pending_.empty()) {
        replaceScene(scene);
        return;
    }
    pending_.push_back({SceneChange::Kind::Run, RefPtr<Scene>(scene), Transition::none()});
}

void Director::replaceScene(Scene* scene, Transition transition) {
    if (!scene) return;
    pending_.push_back({SceneChange::Kind::Replace, RefPtr<Scene>(scene), transition});
}

void Director::replaceAllScenes(Scene* scene, Transition transition) {
    if (!scene) return;
    pending_.push_back({SceneChange::Kind::Replace, RefPtr<Scene>(scene), transition, true});
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    pending_.push_back({SceneChange::Kind::Push, RefPtr<Scene>(scene), Transition::none()});
}

void Director::popScene() { pending_.push_back({SceneChange::Kind::Pop, nullptr, Transition::none()}); }

void Director::end() { endRequested_ = true; }

// During a transition this is still the outgoing scene.
Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

std::vector<Scene*> Director::getSceneStack() const {
    std::vector<Scene*> out;
    for (const RefPtr<Scene>& s : stack_) out.push_back(s.get());
    return out;
}

bool Director::isInTransition() const { return transition_ != nullptr; }

namespace {

void enter(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// Without cleanup the scene only stops running and can be entered again later, as a pushed-over
// scene is.
void leave(Scene* scene, bool cleanup) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup) scene->cleanup();
}

}  // namespace

void Director::applyPendingChanges() {
    while (!pending_.empty() && !transition_) {
        SceneChange change = std::move(pending_.front());
        pending_.erase(pending_.begin());
        switch (change.kind) {
            case SceneChange::Kind::Run:
            case SceneChange::Kind::Replace: {
                if (stack_.empty()) {
                    stack_.push_back(change.scene);
                    enter(change.scene.get());
                    break;
                }
                const bool animated =
                    change.transition.kind != Transition::Kind::None && change.transition.duration > 0.0f;
                if (!animated) {
                    RefPtr<Scene> old = stack_.back();
                    leave(old.get(), true);
                    stack_.back() = change.scene;
                    if (change.dropSuspended) dropScenesBelowTop();
                    enter(change.scene.get());
                    old = nullptr;
                    TextureCache::instance().releaseUnused();
                    releaseAfterFrame_ = true;
                    break;
                }
                // The scene being left stays on the stack (shown and touchable) until the end.
                transition_.reset(
                    new TransitionState{stack_.back(), change.scene, change.transition, 0.0, change.dropSuspended});
                stack_.back()->onExitTransitionDidStart();
                if (change.transition.kind == Transition::Kind::SlideInRight) {
                    change.scene->setPosition(getVisibleSize().width, 0.0f);
                }
                change.scene->onEnter();
                break;
            }
            case SceneChange::Kind::Push: {
                if (!stack_.empty()) leave(stack_.back().get(), false);
                stack_.push_back(change.scene);
                enter(change.scene.get());
                break;
            }
            case SceneChange::Kind::Pop: {
                if (stack_.size() <= 1) {
                    // Popping the last scene leaves nothing to show: that is the end of the app.
                    end();
                    break;
                }
                RefPtr<Scene> old = stack_.back();
                leave(old.get(), true);
                stack_.pop_back();
                enter(stack_.back().get());
                old = nullptr;
                TextureCache::instance().releaseUnused();
                releaseAfterFrame_ = true;
                break;
            }
        }
    }
}

void Director::dropScenesBelowTop() {
    // Suspended scenes already left the running tree when they were covered; only their
    // actions and schedules are left to end.
    while (stack_.size() > 1) {
        stack_.front()->cleanup();
        stack_.erase(stack_.begin());
    }
}

void Director::stepTransition(float dt) {
    if (!transition_) return;
    transition_->elapsed += static_cast<double>(dt);
    const double duration = static_cast<double>(transition_->transition.duration);
    if (transition_->transition.kind == Transition::Kind::SlideInRight) {
        const double t = std::min(1.0, transition_->elapsed / duration);
        transition_->incoming->setPosition(static_cast<float>((1.0 - t) * static_cast<double>(getVisibleSize().width)),
                                           0.0f);
    }
    if (transition_->elapsed + 1e-5 >= duration) finishTransition();
}

void Director::finishTransition() {
    // Moving the state out first makes isInTransition false for the callbacks below, while the
    // local pointer keeps both scenes alive.
    std::unique_ptr<TransitionState> done = std::move(transition_);
    done->incoming->setPosition(0.0f, 0.0f);
    done->outgoing->onExit();
    done->outgoing->cleanup();
    // The incoming scene must be on the stack before it is told that the transition has finished,
    // so that it finds itself running.
    if (!stack_.empty()) stack_.back() = done->incoming;
    if (done->dropSuspended) dropScenesBelowTop();
    done->incoming->onEnterTransitionDidFinish();
    // Lets go of the outgoing scene before the cache looks for unused pictures.
    done.reset();
    TextureCache::instance().releaseUnused();
    releaseAfterFrame_ = true;
}

// --- Frame loop ----------------------------------------------------------------------------

void Director::tick(float dt) {
    // While stopped, nothing moves on: queued scene changes and deferred work wait too.
    if (!animating_) return;
    // Without a worker thread, pictures of the next scenes decode here, one a frame.
    TextureCache::instance().pumpPreloads();
    // A negative delta becomes 0 and a long stall is cut to kMaxFrameDelta, so time never runs
    // back or jumps far ahead.
    dt = std::max(0.0f, std::min(dt, kMaxFrameDelta));
    ++frames_;
    totalTime_ += static_cast<double>(dt);
    // A transition that ends this frame lets the changes waiting for it apply at once; one that
    // starts this frame shows its first state.
    stepTransition(dt);
    applyPendingChanges();
    // After the scene changes asked for between the frames, so work for a scene already left
    // can tell.
    runWorkAfterFrame();
    // Schedules, actions and audio advance before drawing, so the picture shows this frame's
    // state.
    scheduler_->update(dt);
    actionManager_->update(dt);
    AudioEngine::instance().update(dt);
    prepareAhead();
    drawFrame();
    // The frame is drawn: what waited for it runs once the host has presented it.
    afterLastFrame_.swap(afterFrame_);
    scheduler_->endFrame();
    actionManager_->endFrame();
    AutoreleasePool::instance().drain();
    if (releaseAfterFrame_) {
        // The outgoing scene's last references (its running actions, the autorelease pool) are
        // gone only now: without this its pictures would stay until the next scene change.
        releaseAfterFrame_ = false;
        TextureCache::instance().releaseUnusedTextures();
    }
}

void Director::prepareAhead() {
    TextureCache& cache = TextureCache::instance();
    cache.stageDecoded();
    if (!renderer_) return;
    std::vector<Texture*> ahead = cache.texturesDecodedAhead();
    if (ahead.empty()) return;
    size_t total = cache.getTotalBytes();
    size_t fitting = 0;
    for (; fitting < ahead.size(); ++fitting) {
        const Texture* texture = ahead[fitting];
        if (texture->deviceHandle != 0) continue;  // begun or done: already counted
        const size_t level0 =
            static_cast<size_t>(texture->getPixelsWide()) * static_cast<size_t>(texture->getPixelsHigh()) * 4u;
        const size_t storage = texture->isMipmapped() ? level0 + level0 / 3u : level0;
        if (total + storage > kUploadAheadMemoryBytes) break;
        total += storage;
    }
    ahead.resize(fitting);
    renderer_->uploadAhead(ahead, kUploadAheadBytesPerFrame);
}

void Director::runAfterFrame(std::function<void()> work) {
    // An empty function is dropped here because calling one later would throw.
    if (work) afterFrame_.push_back(std::move(work));
}

void Director::runWorkAfterFrame() {
    // Work asked for by this work waits for the end of this frame.
    std::vector<std::function<void()>> work;
    work.swap(afterLastFrame_);
    for (const auto& w : work) w();
}

void Director::drawFrame() {
    if (!renderer_) return;
    StartupTimeline::Span span("frames drawn (uploads included)");
    renderer_->beginFrame(surface_, getVisibleSize(), clearColor_);
    DrawContext context;
    context.renderer = renderer_;
    context.pixelsPerUnit = std::min(getScaleX(), getScaleY());
    const AffineTransform identity;
    if (transition_) {
        const double duration = static_cast<double>(transition_->transition.duration);
        const double t = std::min(1.0, transition_->elapsed / duration);
        if (transition_->transition.kind == Transition::Kind::Fade) {
            // Out to the fade colour over the first half, in from it over the second.
            Scene* shown = t < 0.5 ? transition_->outgoing.get() : transition_->incoming.get();
            shown->visit(context, identity);
            const float cover = static_cast<float>(t < 0.5 ? t * 2.0 : (1.0 - t) * 2.0);
            const Size v = getVisibleSize();
            const Color3B c = transition_->transition.fadeColor;
            const uint8_t alpha = static_cast<uint8_t>(std::min(255.0f, cover * 255.0f + 0.5f));
            // A fade to black over a black clear darkens what is drawn instead of covering it:
            // the same picture without a screen of pixels filled on top.
            const bool black = c.r == 0 && c.g == 0 && c.b == 0 && clearColor_.r == 0.0f && clearColor_.g == 0.0f &&
                               clearColor_.b == 0.0f;
            if (!black || !renderer_->darkenFrame(1.0f - static_cast<float>(alpha) / 255.0f)) {
                const Color4B color{c.r, c.g, c.b, alpha};
                Quad quad;
                quad.bl = QuadVertex{0.0f, 0.0f, color, 0.0f, 1.0f};
                quad.br = QuadVertex{v.width, 0.0f, color, 1.0f, 1.0f};
                quad.tl = QuadVertex{0.0f, v.height, color, 0.0f, 0.0f};
                quad.tr = QuadVertex{v.width, v.height, color, 1.0f, 0.0f};
                renderer_->submitQuads(nullptr, BlendFunc::alphaBlend(), &quad, 1);
            }
        } else {
            transition_->outgoing->visit(context, identity);
            transition_->incoming->visit(context, identity);
        }
    } else if (Scene* scene = getRunningScene()) {
        scene->visit(context, identity);
    }
    if (overlay_) overlay_->visit(context, identity);
    renderer_->endFrame();
}

// --- Surface and design space --------------------------------------------------------------

void Director::setOverlay(Node* overlay) { overlay_ = RefPtr<Node>(overlay); }

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // A renderer that only counts would just hold the levels.
    TextureCache::instance().setBuildsMipLevels(renderer && renderer->drawsPixels());
}

void Director::setSurfaceSize(Size pixels) {
    // Refusing empty sizes keeps the last usable one, since the coordinate conversions divide by
    // the surface size.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        log(LogLevel::Warning, "director", "ignoring surface size %.0f x %.0f", static_cast<double>(pixels.width),
            static_cast<double>(pixels.height));
        return;
    }
    surface_ = pixels;
}

void Director::setDesignResolutionSize(Size design) {
    if (design.isEmpty()) return;
    design_ = design;
    designSet_ = true;
}

// Until a design size is set, one design unit is one surface pixel and both scales are 1.
Size Director::getVisibleSize() const { return designSet_ ? design_ : surface_; }

float Director::getScaleX() const { return surface_.width / getVisibleSize().width; }

float Director::getScaleY() const { return surface_.height / getVisibleSize().height; }

Vec2 Director::surfaceToDesign(Vec2 pixel) const {
    const Size v = getVisibleSize();
    // Surface y points down and design y up, hence the flip. With a 960 x 640 design on a 1920 x
    // 1280 surface, pixel (480, 320) becomes (240, 480), and designToSurface takes it back.
    return {pixel.x * v.width / surface_.width, (surface_.height - pixel.y) * v.height / surface_.height};
}

Vec2 Director::designToSurface(Vec2 design) const {
    const Size v = getVisibleSize();
    return {design.x * surface_.width / v.width, surface_.height - design.y * surface_.height / v.height};
}

// --- Host input ----------------------------------------------------------------------------

void Director::handleTouch(TouchPhase phase, int id, Vec2 surfacePixel) {
    const Vec2 location = surfaceToDesign(surfacePixel);
    switch (phase) {
        // Only the start of a touch needs a scene to search; later phases are matched by the touch
        // id.
        case TouchPhase::Began: eventDispatcher_->dispatchTouchBegan(getRunningScene(), id, location); break;
        case TouchPhase::Moved: eventDispatcher_->dispatchTouchMoved(id, location); break;
        case TouchPhase::Ended: eventDispatcher_->dispatchTouchEnded(id, location); break;
        case TouchPhase::Cancelled: eventDispatcher_->dispatchTouchCancelled(id, location); break;
    }
}

void Director::handleKeyReleased(int keyCode) {
    // While the scene changes, a key reaches no scene. The running one is on its way out: its
    // back key would leave a second time, open a popup over the next screen or end the game
    // from a screen the player has already left. The one coming in is not the player's yet,
    // and a key kept for it would act on a screen that has only just appeared (the title's
    // back key ends the game). Touches still reach the scene being left: its own markers
    // refuse a second answer, and what answers on (an advert icon) is meant to.
    if (isSceneChangePending()) {
        log(LogLevel::Debug, "director", "key %d dropped: the scene is changing", keyCode);
        return;
    }
    eventDispatcher_->dispatchKeyReleased(getRunningScene(), keyCode);
}

void Director::reset() {
    if (transition_) {
        transition_->incoming->onExit();
        transition_.reset();
    }
    while (!stack_.empty()) {
        if (stack_.back()->isRunning())
            leave(stack_.back().get(), true);
        else
            stack_.back()->cleanup();
        stack_.pop_back();
    }
    pending_.clear();
    afterFrame_.clear();
    afterLastFrame_.clear();
    actionManager_->removeAll();
    scheduler_->removeAll();
    eventDispatcher_->removeAll();
    AutoreleasePool::instance().drain();
    designSet_ = false;
    design_ = Size{};
    animating_ = true;
    endRequested_ = false;
    animationInterval_ = 1.0f / 60.0f;
    totalTime_ = 0.0;
    frames_ = 0;
}

}  // namespace pd
