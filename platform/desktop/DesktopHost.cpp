#include "platform/desktop/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/AppInit.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/SystemRandom.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GlDriverWarmup.h"
#include "engine/render/gl/GlesRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/desktop/AdSlotOverlay.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/desktop/SharedPictureFolder.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace pd {
namespace {

constexpr const char* kTag = "desktop";

void setContextAttributes(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    session_.setAutoplay(nullptr);
    autoplay_.reset();
    if (soundsDecoding_.valid()) soundsDecoding_.wait();
    openingSound_.reset();
    Director& director = Director::instance();
    director.setRenderer(nullptr);
    director.setOverlay(nullptr);
    // GL objects go while their context is still current.
    renderer_.reset();
    driverWarmup_.reset();
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    // The mixer closes before SDL does.
    AudioEngine::instance().setDevice(std::make_unique<HeadlessAudioDevice>());
    SDL_Quit();
}

bool DesktopHost::startServices() {
    const std::string assets = options_.assetDir.empty() ? std::string(PUPPYDAY_DEFAULT_ASSET_DIR) : options_.assetDir;
    const std::string data = options_.dataDir.empty() ? DiskFileSystem::defaultWritableDirectory() : options_.dataDir;
    FileSystem::setInstance(std::make_unique<DiskFileSystem>(assets, data));
    KeyValueStore::instance().reload();

    // No phone here: adverts, the rating prompt and sharing are answered by the simulated
    // network, which logs every call.
    SimulatedAdNetwork& network = session_.installNetwork();
    // A computer has no share sheet: a shared picture is copied into a folder the user can
    // find, and the program says where.
    std::string shareDir = options_.shareDir.empty() ? SharedPictureFolder::defaultFolder() : options_.shareDir;
    if (shareDir.empty()) shareDir = FileSystem::instance().getWritablePath() + "shared";
    network.setShareHandler([folder = SharedPictureFolder(shareDir)](const std::string& fileName) {
        std::string error;
        const std::string saved = folder.share(fileName, error);
        if (saved.empty()) {
            log(LogLevel::Warning, kTag, "cannot share %s: %s", fileName.c_str(), error.c_str());
            return;
        }
        log(LogLevel::Info, kTag, "shared picture saved as %s", saved.c_str());
        std::printf("Shared picture saved as %s\n", saved.c_str());
        std::fflush(stdout);
    });
    // No advert is drawn here: the icon advert's frame would stand empty, so the icon advert
    // reports loaded only when --ad-slots asks to see where the adverts go.
    network.setIconAdvertLoaded(options_.showAdSlots);

    // Silent until the first frame is on the screen: the sounds started before it (the music)
    // keep their time here and move to the sound output once it is open (openSound).
    AudioEngine::instance().setDevice(std::make_unique<HeadlessAudioDevice>());
    // A recording replays only from its seed: pick one when none was given.
    if (!options_.recordPath.empty() && !options_.seed) options_.seed = std::random_device{}();
    if (options_.seed) HostSession::seed(*options_.seed);
    return true;
}

bool DesktopHost::connectDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::Error, kTag, "cannot start the video system: %s", SDL_GetError());
        return false;
    }
    StartupTimeline::instance().mark("SDL video (display connection)");
    return true;
}

Letterbox DesktopHost::plannedSurface() const {
    int width = options_.windowWidth, height = options_.windowHeight;
    SDL_DisplayMode desktop;
    if (options_.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }
    return Letterbox::fit(width, height, kGameAspectWidth, kGameAspectHeight);
}

bool DesktopHost::createWindow() {
    StartupTimeline& timeline = StartupTimeline::instance();
    // Hidden until its first frame is drawn, so it never shows empty while the game starts.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const GLContextAttrs asked = Application::getGLContextAttrs();
    // First the game's surface attributes; a display that cannot give them (no alpha or
    // stencil visual, no multisampling) still gets a window with the driver's defaults.
    for (int attempt = 0; attempt < 2 && !glContext_; ++attempt) {
        GLContextAttrs attrs = asked;
        if (attempt == 1) {
            attrs.alphaBits = 0;
            attrs.depthBits = 0;
            attrs.stencilBits = 0;
            attrs.multisamplingCount = 0;
        }
        setContextAttributes(attrs);
        window_ = SDL_CreateWindow("Puppy Day", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                                   options_.windowHeight, flags);
        if (!window_) {
            log(LogLevel::Warning, kTag, "cannot open a window: %s", SDL_GetError());
            continue;
        }
        timeline.mark("window (GL library loaded, visual chosen)");
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) {
            log(LogLevel::Warning, kTag, "no OpenGL ES 2.0 context%s: %s",
                attempt == 0 ? " with the game's attributes" : "", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!glContext_) return false;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
    SDL_GL_SetSwapInterval(0);  // the loop paces frames at the director's interval itself
    timeline.mark("GL context");
    std::string error;
    renderer_ = GlesRenderer::create(GlesRenderer::Surface::Window, error);
    if (!renderer_) {
        log(LogLevel::Error, kTag, "cannot draw: %s", error.c_str());
        return false;
    }
    log(LogLevel::Info, kTag, "drawing with %s", renderer_->describe().c_str());
    timeline.mark("renderer (shaders compiled)");
    return true;
}

void DesktopHost::attachWindow(const Letterbox& planned) {
    updateSurfaceSize();
    Director::instance().setRenderer(renderer_.get());
    if (options_.showAdSlots) Director::instance().setOverlay(AdSlotOverlay::create(*session_.network()));
    // The game was launched on the planned surface; a window that came out another size (a
    // high-density screen) reaches it as a resize would.
    if (letterbox_.width != planned.width || letterbox_.height != planned.height) {
        if (Application* app = Application::getInstance())
            app->applicationScreenSizeChanged(letterbox_.width, letterbox_.height);
    }
}

bool DesktopHost::setUpGame(std::promise<void>& contextAttributesKnown, std::future<Letterbox> surface) {
    // Run on a thread of its own while the main thread opens the window; the window waits only
    // for the context attributes, the launch only for the surface it is planned for.
    bool servicesStarted = startServices();
    if (servicesStarted) {
        StartupTimeline::instance().mark("services (files, host; sound comes later)");
        appInit(nullptr);
        if (Application* app = Application::getInstance()) app->initGLContextAttrs();
    }
    contextAttributesKnown.set_value();
    const Letterbox planned = surface.get();
    if (!servicesStarted || planned.width <= 0) return false;
    Application* app = Application::getInstance();
    if (!app) {
        log(LogLevel::Warning, kTag, "no game is linked: the window stays empty");
        return true;
    }
    Director::instance().setSurfaceSize({static_cast<float>(planned.width), static_cast<float>(planned.height)});
    if (!app->applicationDidFinishLaunching()) {
        log(LogLevel::Error, kTag, "the game did not start");
        return false;
    }
    StartupTimeline::instance().mark("launch handler (first scene built)");
    return true;
}

void DesktopHost::openSound() {
    std::string error;
    std::unique_ptr<SdlAudioDevice> audio = SdlAudioDevice::create(options_.muted, error);
    if (!audio) {
        log(LogLevel::Warning, kTag, "no sound output (%s): sounds run silently", error.c_str());
        return;
    }
    std::vector<std::string> files;
    for (const AudioEngine::SoundInfo& sound : AudioEngine::instance().activeSounds()) {
        if (std::find(files.begin(), files.end(), sound.file) == files.end()) files.push_back(sound.file);
    }
    openingSound_ = std::move(audio);
    soundsDecoding_ = std::async(std::launch::async, [files] {
        std::vector<SdlAudioDevice::Decoded> decoded;
        for (const std::string& file : files) decoded.push_back(SdlAudioDevice::decode(file));
        return decoded;
    });
}

void DesktopHost::finishOpeningSound() {
    if (!openingSound_ || !soundsDecoding_.valid() ||
        soundsDecoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    for (SdlAudioDevice::Decoded& decoded : soundsDecoding_.get()) openingSound_->addDecoded(std::move(decoded));
    log(LogLevel::Info, kTag, "sound output %s open %.0f ms after the start", openingSound_->describe().c_str(),
        StartupTimeline::instance().now());
    AudioEngine::instance().handOverDevice(std::move(openingSound_));
}

void DesktopHost::showWindow() {
    if (windowShown_) return;
    windowShown_ = true;
    SDL_ShowWindow(window_);
    StartupTimeline::instance().mark("window shown");
}

void DesktopHost::updateSurfaceSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    drawableWidth_ = std::max(drawableWidth_, 1);
    drawableHeight_ = std::max(drawableHeight_, 1);
    // The game was drawn for a 16:9 screen and stretches its design area to the surface: a
    // window of another shape shows it letterboxed, so nothing round is squashed.
    letterbox_ = Letterbox::fit(drawableWidth_, drawableHeight_, kGameAspectWidth, kGameAspectHeight);
    if (renderer_) {
        renderer_->setWindowPlacement(drawableWidth_, drawableHeight_, letterbox_.x, letterbox_.y);
        renderer_->setBarColour(HostSession::kLetterboxBars);
    }
    Director::instance().setSurfaceSize({static_cast<float>(letterbox_.width), static_cast<float>(letterbox_.height)});
}

void DesktopHost::enterBackground() {
    if (session_.inBackground()) return;
    log(LogLevel::Info, kTag, "window in the background: frames and sounds pause");
    session_.enterBackground();
}

void DesktopHost::enterForeground() {
    if (!session_.inBackground()) return;
    log(LogLevel::Info, kTag, "window back in the foreground");
    session_.enterForeground();
}

void DesktopHost::reportAutoplay() {
    if (!autoplay_) return;
    if (autoplay_->loopsDone() != autoplayLoops_) {
        autoplayLoops_ = autoplay_->loopsDone();
        std::printf("Autoplay: loop %d done\n", autoplayLoops_);
        std::fflush(stdout);
    }
    if (autoplay_->isStuck()) {
        // The window stays open for a person to look at, and to take over.
        std::fprintf(stderr, "%s\n", autoplay_->message().c_str());
        session_.setAutoplay(nullptr);
        autoplay_.reset();
    }
}

void DesktopHost::handleEvents(bool& quit) {
    SDL_Event event;
    // Window coordinates to drawable pixels (they differ on high-density screens), then to
    // pixels of the letterboxed game surface.
    auto toPixels = [this](int x, int y) {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        return letterbox_.toInner(
            {static_cast<float>(x) * static_cast<float>(drawableWidth_) / static_cast<float>(std::max(w, 1)),
             static_cast<float>(y) * static_cast<float>(drawableHeight_) / static_cast<float>(std::max(h, 1))});
    };
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateSurfaceSize();
                        if (session_.recorder()) {
                            logOnce("desktop.record.resize", LogLevel::Warning, kTag,
                                    "the window changed size: the recording replays at its first size");
                        }
                        if (Application* app = Application::getInstance()) {
                            app->applicationScreenSizeChanged(letterbox_.width, letterbox_.height);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // While the autoplay plays, the mouse would be a second finger: it is left out.
                if (event.button.button == SDL_BUTTON_LEFT && !session_.fingerDown() && !session_.inBackground() &&
                    !autoplay_) {
                    session_.touch(TouchPhase::Began, toPixels(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (session_.fingerDown()) session_.touch(TouchPhase::Moved, toPixels(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && session_.fingerDown()) {
                    session_.touch(TouchPhase::Ended, toPixels(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYUP:
                if (!event.key.repeat &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                     event.key.keysym.sym == SDLK_AC_BACK)) {
                    session_.keyReleased(KeyCode::kBack);
                }
                break;
            default: break;
        }
    }
}

void DesktopHost::loop() {
    Director& director = Director::instance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !director.isEndRequested()) {
        handleEvents(quit);
        if (quit) break;
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        finishOpeningSound();
        if (session_.inBackground() || !director.isAnimating()) {
            showWindow();
            // Stopped: wait for the window to come back without spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const auto dt = static_cast<float>(static_cast<double>(frameStart - last) / frequency);
        last = frameStart;
        session_.autoplayStep();
        session_.tick(dt);
        StartupTimeline& timeline = StartupTimeline::instance();
        const bool firstFrame = timeline.isOpen();
        if (firstFrame) timeline.mark("first frame drawn");
        session_.frameDone();
        reportAutoplay();
        showWindow();
        SDL_GL_SwapWindow(window_);
        if (firstFrame) {
            timeline.close("first frame presented");
            log(LogLevel::Info, kTag, "first frame on the screen %.1f ms after %s", timeline.steps().back().ms,
                timeline.fromLaunch() ? "the launch" : "the program's first code");
            if (options_.firstFrame) {
                std::fputs(timeline.report().c_str(), stdout);
                std::fflush(stdout);
                break;
            }
            // The window's context holds the driver now: the display that loaded it can go.
            if (driverWarmup_) driverWarmup_->finish();
            openSound();
        }
        const double interval = std::max(0.001, static_cast<double>(director.getAnimationInterval()));
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
}

int DesktopHost::run() {
    // Three things at once until the window can draw: the GL driver loads on one thread, the
    // game sets itself up and builds its first scene on another, and this one connects to the
    // display and makes the window and its context.
    HostSession::releaseLargeBlocksOnFree();
    driverWarmup_ = GlDriverWarmup::start();
    std::promise<void> contextAttributesKnown;
    std::future<void> attributes = contextAttributesKnown.get_future();
    std::promise<Letterbox> surface;
    std::future<bool> gameSetUp = std::async(std::launch::async, &DesktopHost::setUpGame, this,
                                             std::ref(contextAttributesKnown), surface.get_future());
    const bool connected = connectDisplay();
    const Letterbox planned = connected ? plannedSurface() : Letterbox{};
    surface.set_value(planned);
    attributes.wait();
    const bool windowMade = connected && createWindow();
    if (!gameSetUp.get() || !windowMade) return 1;
    attachWindow(planned);
    if (!options_.recordPath.empty()) {
        recorder_ = std::make_unique<SessionRecorder>(
            options_.recordPath, options_.seed.value_or(0),
            Size{static_cast<float>(letterbox_.width), static_cast<float>(letterbox_.height)});  // the game's surface
        if (recorder_->isOpen())
            log(LogLevel::Info, kTag, "recording the session into %s", options_.recordPath.c_str());
        session_.setRecorder(recorder_.get());
    }
    if (options_.autoplay) {
        // A seed for the child's own choices; the game's numbers keep the host's seed (or none).
        autoplay_ = std::make_unique<Autoplay>(options_.seed.value_or(std::random_device{}()));
        session_.setAutoplay(autoplay_.get());
        log(LogLevel::Info, kTag, "autoplay: a child plays the whole game, loop after loop");
    }
    loop();
    session_.setRecorder(nullptr);
    if (recorder_) recorder_->finish();  // names the screen the session ended on
    Director::instance().reset();
    TextureCache::instance().releaseAll();
    return 0;
}

}  // namespace pd
