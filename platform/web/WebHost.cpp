#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/AppInit.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SystemRandom.h"
#include "engine/render/gl/GlesRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/HostSession.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/WebFileSystem.h"

namespace pd {
namespace {

constexpr const char* kTag = "web";
constexpr const char* kCanvas = "#canvas";
// The preloaded assets sit at the root of the virtual file system; the page mounts the
// IndexedDB folder and syncs it in before main() runs.
constexpr const char* kAssetRoot = "/";
constexpr const char* kWritableDir = "/persist/";
// Drawing buffers beyond this many pixels a side cost memory for nothing a child can see.
constexpr int kMaxSurfaceSide = 4096;
// Where a recording is written while it grows: the page's memory, not the saved folder.
constexpr const char* kRecordingPath = "/session.scenario";
constexpr const char* kRecordingName = "puppyday-session.scenario";
// The mouse's touch id; fingers use the browser's touch identifiers (never negative).
constexpr int kMouseTouch = -2;

// Log lines go to the browser's console at their own level. A page is quiet by default
// (warnings and errors): the routine lines, a host call every second in some scenes, are for
// whoever opens the page with ?log=debug.
void installConsoleLog() {
    const int least = pd_web_log_level();
    setLogSink([least](LogLevel level, const std::string& tag, const std::string& message) {
        if (static_cast<int>(level) < least) return;
        static const char* const kLevelNames[] = {"D", "I", "W", "E"};
        int flags = EM_LOG_CONSOLE;
        if (level == LogLevel::Warning) flags = EM_LOG_WARN;
        if (level == LogLevel::Error) flags = EM_LOG_ERROR;
        emscripten_log(flags, "%s/%s: %s", kLevelNames[static_cast<int>(level)], tag.c_str(), message.c_str());
    });
}

}  // namespace

// The browser's callbacks: each finds its host in the user data and returns whether the
// event was used (used events get no default action, so a tap makes no synthetic click and
// Backspace does not navigate).
struct WebHost::Events {
    static void frame(void* self) { static_cast<WebHost*>(self)->frame(); }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto* host = static_cast<WebHost*>(self);
        if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        const double x = static_cast<double>(event->clientX);
        const double y = static_cast<double>(event->clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN: host->touch(static_cast<int>(TouchPhase::Began), kMouseTouch, x, y); break;
            case EMSCRIPTEN_EVENT_MOUSEMOVE: host->touch(static_cast<int>(TouchPhase::Moved), kMouseTouch, x, y); break;
            case EMSCRIPTEN_EVENT_MOUSEUP: host->touch(static_cast<int>(TouchPhase::Ended), kMouseTouch, x, y); break;
            default: return EM_FALSE;
        }
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto* host = static_cast<WebHost*>(self);
        TouchPhase phase = TouchPhase::Moved;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: phase = TouchPhase::Began; break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: phase = TouchPhase::Moved; break;
            case EMSCRIPTEN_EVENT_TOUCHEND: phase = TouchPhase::Ended; break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: phase = TouchPhase::Cancelled; break;
            default: return EM_FALSE;
        }
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& point = event->touches[i];
            if (!point.isChanged) continue;
            host->touch(static_cast<int>(phase), static_cast<int>(point.identifier), static_cast<double>(point.clientX),
                        static_cast<double>(point.clientY));
        }
        return EM_TRUE;
    }

    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* event, void* self) {
        auto* host = static_cast<WebHost*>(self);
        const bool isBack = std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "Backspace") == 0 ||
                            std::strcmp(event->key, "BrowserBack") == 0 || std::strcmp(event->key, "GoBack") == 0;
        if (!isBack) return EM_FALSE;
        // Only the release is a key press for the game; the press is swallowed too, so that
        // Backspace never takes the browser back a page.
        if (type == EMSCRIPTEN_EVENT_KEYUP) host->back();
        return EM_TRUE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto* host = static_cast<WebHost*>(self);
        host->hidden_ = event->hidden != 0;
        host->followPage();
        return EM_FALSE;
    }

    static EM_BOOL resize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<WebHost*>(self)->updateSurfaceSize();
        return EM_FALSE;
    }

    static EM_BOOL contextLost(int, const void*, void* self) {
        // The renderer's objects are gone with the context; a plain page beats a frozen one.
        log(LogLevel::Error, kTag, "the browser took the WebGL context away");
        static_cast<WebHost*>(self)->ended_ = true;
        emscripten_cancel_main_loop();
        pd_web_show_message("The browser stopped the game's drawing. Reload the page to play again.");
        return EM_TRUE;
    }
};

WebHost::WebHost() = default;

WebHost::~WebHost() {
    Director::instance().setRenderer(nullptr);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebHost::readPageOptions() {
    wantsAutoplay_ = pd_web_page_option("autoplay") >= 0;
    wantsRecording_ = pd_web_page_option("record") >= 0;
    const double asked = pd_web_page_option("seed");
    std::optional<uint32_t> seed;
    if (asked >= 0) seed = static_cast<uint32_t>(asked);
    // A recording replays only from its seed: pick one when none was given.
    if (wantsRecording_ && !seed) seed = std::random_device{}();
    if (seed) HostSession::seed(*seed);
    if (wantsAutoplay_) {
        // The child's own choices get a seed too; the game's numbers keep theirs (or none).
        autoplay_ = std::make_unique<Autoplay>(seed.value_or(std::random_device{}()));
        session_.setAutoplay(autoplay_.get());
        log(LogLevel::Info, kTag, "autoplay: a child plays the whole game, loop after loop");
    }
    recordSeed_ = seed.value_or(0);
}

bool WebHost::startServices() {
    installConsoleLog();
    readPageOptions();
    FileSystem::setInstance(std::make_unique<WebFileSystem>(kAssetRoot, kWritableDir));
    auto audio = WebAudioDevice::create();
    if (audio) {
        AudioEngine::instance().setDevice(std::move(audio));
    } else {
        log(LogLevel::Warning, kTag, "this browser has no Web Audio: sounds run silently");
        AudioEngine::instance().setDevice(std::make_unique<HeadlessAudioDevice>());
    }
    SimulatedAdNetwork& network = session_.installNetwork();
    // Sharing a picture offers it as a download. The network passes bare names only.
    network.setShareHandler([](const std::string& fileName) {
        const std::optional<std::vector<uint8_t>> bytes = FileSystem::instance().readWritable(fileName);
        if (!bytes || bytes->empty()) {
            log(LogLevel::Warning, kTag, "cannot share \"%s\": the picture cannot be read", fileName.c_str());
            return;
        }
        pd_web_download(fileName.c_str(), bytes->data(), bytes->size());
    });
    // No advert is drawn in the page: the icon advert reports loaded (and its frame shows)
    // only when the address asks to see the advert slots ("?ad-slots").
    // clang-format off
    network.setIconAdvertLoaded(EM_ASM_INT({ return /[?&]ad-slots(=|&|$)/.test(location.search) ? 1 : 0; }) != 0);
    // clang-format on
    return true;
}

bool WebHost::createContext() {
    const GLContextAttrs asked = Application::getGLContextAttrs();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The canvas is opaque whatever the game asks for: the page must never show through.
    attrs.alpha = EM_FALSE;
    attrs.depth = asked.depthBits > 0;
    attrs.stencil = asked.stencilBits > 0;
    attrs.antialias = asked.multisamplingCount > 0;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.failIfMajorPerformanceCaveat = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        log(LogLevel::Warning, kTag, "no WebGL context with the game's attributes; trying the browser's defaults");
        attrs.depth = attrs.stencil = attrs.antialias = EM_FALSE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    }
    if (context_ <= 0) {
        log(LogLevel::Error, kTag, "this browser has no WebGL");
        pd_web_show_message(
            "Puppy Day needs WebGL, which this browser does not offer. "
            "Try another browser, or turn on hardware acceleration.");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    std::string error;
    renderer_ = GlesRenderer::create(GlesRenderer::Surface::Window, error);
    if (!renderer_) {
        log(LogLevel::Error, kTag, "cannot draw: %s", error.c_str());
        pd_web_show_message("Puppy Day cannot draw in this browser.");
        return false;
    }
    log(LogLevel::Info, kTag, "drawing with %s", renderer_->describe().c_str());
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, Events::contextLost);
    updateSurfaceSize();
    Director::instance().setRenderer(renderer_.get());
    return true;
}

void WebHost::updateSurfaceSize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    cssWidth_ = std::max(width, 1.0);
    cssHeight_ = std::max(height, 1.0);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const int pixelsWide = std::clamp(static_cast<int>(std::lround(cssWidth_ * ratio)), 1, kMaxSurfaceSide);
    const int pixelsHigh = std::clamp(static_cast<int>(std::lround(cssHeight_ * ratio)), 1, kMaxSurfaceSide);
    if (pixelsWide == canvasWidth_ && pixelsHigh == canvasHeight_) return;
    canvasWidth_ = pixelsWide;
    canvasHeight_ = pixelsHigh;
    emscripten_set_canvas_element_size(kCanvas, canvasWidth_, canvasHeight_);
    // The game was drawn for a 16:9 screen and stretches its design area to the surface: on a
    // page of another shape it is letterboxed inside the canvas, so nothing round is squashed.
    letterbox_ = Letterbox::fit(canvasWidth_, canvasHeight_, 16, 9);
    surfaceWidth_ = letterbox_.width;
    surfaceHeight_ = letterbox_.height;
    if (renderer_) {
        renderer_->setWindowPlacement(canvasWidth_, canvasHeight_, letterbox_.x, letterbox_.y);
        renderer_->setBarColour(HostSession::kLetterboxBars);
    }
    Director::instance().setSurfaceSize({static_cast<float>(surfaceWidth_), static_cast<float>(surfaceHeight_)});
    if (Application* app = Application::getInstance()) app->applicationScreenSizeChanged(surfaceWidth_, surfaceHeight_);
}

void WebHost::giveTouch(TouchPhase phase, Vec2 pixel) {
    ++touchesDelivered_;
    session_.touch(phase, pixel);
}

void WebHost::touch(int phase, int id, double pageX, double pageY) {
    // While the autoplay plays, the mouse or a finger would be a second finger: left out.
    if (session_.inBackground() || ended_ || autoplay_) return;
    const auto touchPhase = static_cast<TouchPhase>(phase);
    // The canvas covers the page from its top-left corner: page pixels scale to canvas pixels,
    // which map through the letterbox to the game's surface.
    Vec2 pixel = letterbox_.toInner({static_cast<float>(pageX * static_cast<double>(canvasWidth_) / cssWidth_),
                                     static_cast<float>(pageY * static_cast<double>(canvasHeight_) / cssHeight_)});
    const float right = static_cast<float>(letterbox_.width);
    const float bottom = static_cast<float>(letterbox_.height);
    // One finger at a time. A second finger makes it a pinch or a grab, not a game touch: the
    // first one is called off, and nothing more reaches the game until every finger is up.
    if (touchPhase == TouchPhase::Began) {
        ++fingersDown_;
        if (fingersDown_ > 1 && activeTouch_ != -1) {
            activeTouch_ = -1;
            giveTouch(TouchPhase::Cancelled, lastPixel_);
        }
        // A touch that starts in the bars beside the picture is no touch of the game.
        const bool onPicture = pixel.x >= 0 && pixel.y >= 0 && pixel.x <= right && pixel.y <= bottom;
        if (fingersDown_ > 1 || activeTouch_ != -1 || !onPicture) return;
        activeTouch_ = id;
    } else {
        const bool lifts = touchPhase == TouchPhase::Ended || touchPhase == TouchPhase::Cancelled;
        if (lifts) fingersDown_ = std::max(fingersDown_ - 1, 0);
        if (id != activeTouch_) return;
    }
    // A finger that slides into the bars stays on the picture's edge.
    pixel = {std::clamp(pixel.x, 0.0f, right), std::clamp(pixel.y, 0.0f, bottom)};
    lastPixel_ = pixel;
    if (touchPhase == TouchPhase::Ended || touchPhase == TouchPhase::Cancelled) activeTouch_ = -1;
    giveTouch(touchPhase, pixel);
    if (Director::instance().isEndRequested()) endGame();
}

void WebHost::cover(bool covered) {
    covered_ = covered;
    followPage();
}

void WebHost::followPage() {
    // A game nobody can see or touch is away in the background, whichever the reason.
    if (hidden_ || covered_) {
        enterBackground();
    } else {
        enterForeground();
    }
}

void WebHost::enterBackground() {
    if (session_.inBackground() || ended_) return;
    activeTouch_ = -1;  // the session cancels it
    fingersDown_ = 0;   // what lifts while away is never seen
    session_.enterBackground();
}

void WebHost::enterForeground() {
    if (!session_.inBackground() || ended_) return;
    lastFrameMs_ = 0;  // the time away is no frame's time
    session_.enterForeground();
}

void WebHost::back() {
    if (session_.inBackground() || ended_) return;
    session_.keyReleased(KeyCode::kBack);
    if (Director::instance().isEndRequested()) endGame();
}

void WebHost::endGame() {
    if (ended_) return;
    ended_ = true;
    log(LogLevel::Info, kTag, "the game asked to end");
    emscripten_cancel_main_loop();
    AudioEngine::instance().stopAll();
    pd_web_show_message("Bye bye, puppy! Reload the page to play again.");
}

void WebHost::frame() {
    if (ended_) return;
    Director& director = Director::instance();
    if (director.isEndRequested()) {
        endGame();
        return;
    }
    const double now = emscripten_get_now();
    if (session_.inBackground() || !director.isAnimating()) {
        lastFrameMs_ = 0;
        return;
    }
    if (lastFrameMs_ > 0) {
        // Animation frames come at the display's rate; the game asks for its own interval.
        // A frame that comes early is skipped (the canvas keeps the last picture). The
        // margin lets a 60 Hz display run every frame despite jitter.
        const double intervalMs = static_cast<double>(director.getAnimationInterval()) * 1000.0;
        if (now - lastFrameMs_ < intervalMs - 4.0) return;
    }
    const float dt =
        lastFrameMs_ > 0 ? static_cast<float>((now - lastFrameMs_) / 1000.0) : director.getAnimationInterval();
    lastFrameMs_ = now;
    updateSurfaceSize();
    session_.autoplayStep();
    if (autoplay_ && autoplay_->isStuck()) {
        // The page stays as it is for a person to look at, and to take over.
        log(LogLevel::Error, kTag, "%s", autoplay_->message().c_str());
        session_.setAutoplay(nullptr);
        autoplay_.reset();
    }
    session_.tick(dt);
    StartupTimeline& timeline = StartupTimeline::instance();
    if (timeline.isOpen()) {
        timeline.close("first frame drawn");
        log(LogLevel::Info, kTag, "first frame drawn %.1f ms after the program's first code",
            timeline.steps().back().ms);
    }
    session_.frameDone();
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        pd_web_first_frame();
    }
    if (director.isEndRequested()) endGame();
}

bool WebHost::start() {
    if (!startServices()) return false;
    appInit(nullptr);
    Application* app = Application::getInstance();
    if (app) {
        app->initGLContextAttrs();
    } else {
        log(LogLevel::Warning, kTag, "no game is linked: the page stays empty");
    }
    if (!createContext()) return false;
    if (wantsRecording_) {
        recorder_ = std::make_unique<SessionRecorder>(
            kRecordingPath, recordSeed_, Size{static_cast<float>(surfaceWidth_), static_cast<float>(surfaceHeight_)});
        if (!recorder_->isOpen()) recorder_.reset();
        session_.setRecorder(recorder_.get());
    }

    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, Events::mouse);
    // Moves and releases are followed outside the canvas too, so a drag that leaves it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::mouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, Events::touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, Events::touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, Events::touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, Events::touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, Events::key);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, Events::visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Events::resize);

    if (app && !app->applicationDidFinishLaunching()) {
        log(LogLevel::Error, kTag, "the game did not start");
        pd_web_show_message("Puppy Day could not start. Reload the page to try again.");
        return false;
    }
    // A page opened in a background tab starts in the background.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
        hidden_ = true;
    }
    followPage();
    emscripten_set_main_loop_arg(Events::frame, this, 0, EM_FALSE);
    return true;
}

bool WebHost::downloadRecording() {
    if (!recorder_) return false;
    recorder_->finish();  // names the screen the session ended on
    session_.setRecorder(nullptr);
    recorder_.reset();
    std::ifstream in(kRecordingPath, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        log(LogLevel::Warning, kTag, "the recording is empty: nothing to download");
        return false;
    }
    pd_web_download(kRecordingName, bytes.data(), bytes.size());
    return true;
}

std::string WebHost::describeState() const {
    Director& director = Director::instance();
    nlohmann::json j;
    j.update(HostSession::stackJson());
    j["time"] = director.getTotalTime();
    j["frame"] = director.getFrameCount();
    j["inTransition"] = director.isInTransition();
    j["frameLoopRunning"] = director.isAnimating();
    j["inBackground"] = session_.inBackground();
    j["endRequested"] = director.isEndRequested();
    j["ended"] = ended_;
    j["surface"] = {surfaceWidth_, surfaceHeight_};
    j["canvas"] = {canvasWidth_, canvasHeight_};
    j["letterbox"] = {letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    j["renderer"] = renderer_ ? renderer_->describe() : "none";
    j["recording"] = recorder_ != nullptr;
    j["autoplay"] = autoplay_ ? autoplay_->whereNow() : std::string();
    j["autoplayLoops"] = autoplay_ ? autoplay_->loopsDone() : 0;
    j["audio"] = AudioEngine::instance().device().describe();
    j["voicesSounding"] = pd_audio_sounding();
    j["settingsSaved"] = pd_web_persist_idle() != 0;
    j["saving"] = pd_web_persist_saving() != 0;
    j["covered"] = covered_;
    j["touchesDelivered"] = touchesDelivered_;

    j["globals"] = HostSession::globalsJson();
    j["settings"] = KeyValueStore::instance().snapshot();
    j["sounds"] = HostSession::soundsJson();
    // Names come from files a person could have edited: bad UTF-8 is replaced, never fatal.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pd
