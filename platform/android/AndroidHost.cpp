#include "platform/android/AndroidHost.h"

#include <utility>

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/gl/GlesRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/android/JavaAudioDevice.h"

namespace pd {
namespace {

constexpr const char* kTag = "android";

TouchPhase phaseOf(AndroidHost::TouchAction action) {
    switch (action) {
        case AndroidHost::TouchAction::Down: return TouchPhase::Began;
        case AndroidHost::TouchAction::Move: return TouchPhase::Moved;
        case AndroidHost::TouchAction::Up: return TouchPhase::Ended;
        case AndroidHost::TouchAction::Cancel: break;
    }
    // Cancel, and any value outside the enum, ends here.
    return TouchPhase::Cancelled;
}

}  // namespace

AndroidHost::GameThreadCall::GameThreadCall(AndroidHost& host) : host_(host) {
    // The surface view's thread is the one game thread, but a re-created activity brings a
    // new view and thread: they take turns, and may never overlap.
    if (host_.gameThreadCalls_.fetch_add(1) > 0) {
        host_.overlappingCalls_.fetch_add(1);
        log(LogLevel::Error, kTag, "two threads drive the game at once");
    }
}

AndroidHost::GameThreadCall::~GameThreadCall() { host_.gameThreadCalls_.fetch_sub(1); }

AndroidHost& AndroidHost::instance() {
    // Initialisation of a local static is thread-safe, so the UI and game threads may both make
    // the first call.
    static AndroidHost host;
    return host;
}

void AndroidHost::activityCreated(std::unique_ptr<FileSystem> files) {
    if (files && !filesHandedOver_.exchange(true)) {
        std::lock_guard<std::mutex> lock(configMutex_);
        pendingFiles_ = std::move(files);
    }
    newActivity_ = true;
}

void AndroidHost::startServices() {
    std::unique_ptr<FileSystem> files;
    {
        std::lock_guard<std::mutex> lock(configMutex_);
        files = std::move(pendingFiles_);
    }
    if (files) {
        FileSystem::setInstance(std::move(files));
    } else {
        log(LogLevel::Error, kTag, "the activity handed over no file system; assets will be missing");
    }
    KeyValueStore::instance().reload();
    AudioEngine::instance().setDevice(std::make_unique<JavaAudioDevice>());
    servicesStarted_ = true;
}

bool AndroidHost::surfaceCreated() {
    const GameThreadCall call(*this);
    if (!servicesStarted_) startServices();
    Director& director = Director::instance();
    // The same process, a new activity, after the game ended itself (back on the title): the
    // system relaunches the app in the process it kept.
    if (newActivity_.exchange(false) && launched_ && director.isEndRequested()) startAfresh();
    if (renderer_) {
        // The view made a new context: the old one, and every GL name in it, is gone.
        log(LogLevel::Info, kTag, "GL context lost: drawing again on the new one");
        director.setRenderer(nullptr);
        renderer_->abandonContext();
        renderer_.reset();
    }
    std::string error;
    renderer_ =
        GlesRenderer::create(drawOffscreen_ ? GlesRenderer::Surface::Offscreen : GlesRenderer::Surface::Window, error);
    if (!renderer_) {
        log(LogLevel::Error, kTag, "cannot draw on this GL context: %s", error.c_str());
        return false;
    }
    log(LogLevel::Info, kTag, "drawing with %s", renderer_->describe().c_str());
    director.setRenderer(renderer_.get());
    haveLastFrame_ = false;
    return true;
}

void AndroidHost::surfaceChanged(int width, int height) {
    const GameThreadCall call(*this);
    if (width < 1 || height < 1) {
        log(LogLevel::Warning, kTag, "surface of %d x %d pixels ignored", width, height);
        return;
    }
    Director::instance().setSurfaceSize({static_cast<float>(width), static_cast<float>(height)});
    Application* app = Application::getInstance();
    if (!app) {
        log(LogLevel::Error, kTag, "no game application: the app-init hook did not run");
        return;
    }
    if (!launched_) {
        launched_ = true;
        if (!app->applicationDidFinishLaunching()) log(LogLevel::Error, kTag, "the game did not start");
    } else {
        app->applicationScreenSizeChanged(width, height);
    }
}

void AndroidHost::startAfresh() {
    log(LogLevel::Info, kTag, "the last game ended: this launch starts a new one");
    // Its sounds first: the new game starts its own music, and nothing of the old one may go on.
    AudioEngine::instance().stopAll();
    Director::instance().reset();
    GameApplication::resetSharedState();
    launched_ = false;
    touchDown_ = -1;
    std::lock_guard<std::mutex> lock(inputMutex_);
    queued_.clear();  // meant for the game that ended
}

bool AndroidHost::drawFrame() {
    const GameThreadCall call(*this);
    Director& director = Director::instance();
    deliverQueuedInput();
    const auto now = std::chrono::steady_clock::now();
    float dt =
        haveLastFrame_ ? std::chrono::duration<float>(now - lastFrame_).count() : director.getAnimationInterval();
    if (fixedFrameTime_ > 0.0f) dt = fixedFrameTime_;
    lastFrame_ = now;
    haveLastFrame_ = true;
    // The director caps a long gap (a stall, the first frame after a pause) itself. A game
    // that asked to end runs no further frame while the activity finishes.
    if (launched_ && !paused_ && director.isAnimating() && !director.isEndRequested()) {
        director.tick(dt);
        StartupTimeline& timeline = StartupTimeline::instance();
        if (timeline.isOpen()) {
            timeline.close("first frame drawn");
            log(LogLevel::Info, kTag, "first frame drawn %.1f ms after the library's first code",
                timeline.steps().back().ms);
        }
    }
    return !director.isEndRequested();
}

void AndroidHost::pause() {
    const GameThreadCall call(*this);
    deliverQueuedInput();
    if (paused_) return;
    paused_ = true;
    if (touchDown_ >= 0) {
        Director::instance().handleTouch(TouchPhase::Cancelled, touchDown_, {0.0f, 0.0f});
        touchDown_ = -1;
    }
    if (Application* app = Application::getInstance(); app && launched_) app->applicationDidEnterBackground();
}

void AndroidHost::resume() {
    const GameThreadCall call(*this);
    if (!paused_) return;
    paused_ = false;
    haveLastFrame_ = false;  // the time away is not play time
    if (Application* app = Application::getInstance(); app && launched_) app->applicationWillEnterForeground();
}

void AndroidHost::queueTouch(TouchAction action, int pointerId, float x, float y) {
    std::lock_guard<std::mutex> lock(inputMutex_);
    Input input;
    input.kind = Input::Kind::Touch;
    input.action = action;
    input.pointerId = pointerId;
    input.x = x;
    input.y = y;
    queued_.push_back(input);
}

void AndroidHost::queueBackKey() {
    std::lock_guard<std::mutex> lock(inputMutex_);
    Input input;
    input.kind = Input::Kind::BackKey;
    queued_.push_back(input);
}

void AndroidHost::deliverQueuedInput() {
    std::vector<Input> inputs;
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        inputs.swap(queued_);
    }
    // Input that arrives before the game runs, while it is away or once it ended reaches nothing.
    Director& director = Director::instance();
    if (!launched_ || paused_ || director.isEndRequested()) return;
    for (const Input& input : inputs) {
        if (input.kind == Input::Kind::BackKey) {
            director.handleKeyReleased(KeyCode::kBack);
            continue;
        }
        // The engine follows one finger; this only remembers which, to cancel it on a pause.
        if (input.action == TouchAction::Down && touchDown_ < 0) touchDown_ = input.pointerId;
        if ((input.action == TouchAction::Up || input.action == TouchAction::Cancel) && input.pointerId == touchDown_) {
            touchDown_ = -1;
        }
        director.handleTouch(phaseOf(input.action), input.pointerId, {input.x, input.y});
    }
}

}  // namespace pd
