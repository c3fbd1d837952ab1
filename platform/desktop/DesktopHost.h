// DesktopHost: the desktop program around the game: an SDL2 window with an OpenGL ES 2.0
// context, the frame loop at the director's frame interval, the mouse as the one touch, the
// back key, the trips to the background and back, and the simulated advertising network that
// stands in for the phone's host services. main() makes one and runs it; it owns
// the window, the context and the renderer. Main thread only.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Letterbox.h"
#include "engine/base/Vec2.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/session/HostSession.h"

struct SDL_Window;

namespace pd {

enum class TouchPhase;
class Autoplay;
class GlDriverWarmup;
class GlesRenderer;
class SessionRecorder;

class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Starts the services and the game, runs frames until the window closes or the game asks
    /// to end. Returns the process exit status.
    int run();

private:
    bool startServices();
    /// The game's side of the start-up, on a thread of its own: services, the application and
    /// its context attributes (then `contextAttributesKnown` is set), and, once `surface` says
    /// which surface the window will have, the launch handler. False when the game did not start.
    bool setUpGame(std::promise<void>& contextAttributesKnown, std::future<Letterbox> surface);
    bool connectDisplay();
    /// The game's surface in the window about to be made (the desktop's size when full screen).
    Letterbox plannedSurface() const;
    /// The window, its GL context and the renderer; the director is not touched (the game may
    /// be setting itself up meanwhile).
    bool createWindow();
    /// Hands the window's surface and renderer to the director once the game is set up.
    void attachWindow(const Letterbox& planned);
    void loop();
    void handleEvents(bool& quit);
    void updateSurfaceSize();
    /// After the first frame: opens the sound output and decodes the sounds already playing
    /// (the music) on another thread, so neither waits in front of the first frame.
    void openSound();
    /// Once those are decoded: the engine's sounds move to the sound output.
    void finishOpeningSound();
    /// The window appears once its first frame is drawn (it is made hidden).
    void showWindow();
    void enterBackground();
    void enterForeground();
    /// After the frame: says when the autoplay finished a loop, and lets it go when stuck.
    void reportAutoplay();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlDriverWarmup> driverWarmup_;  // until the first frame is on the screen
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<SessionRecorder> recorder_;  // with --record
    std::unique_ptr<Autoplay> autoplay_;         // with --autoplay, until it gets stuck
    int autoplayLoops_ = 0;
    HostSession session_{{}};
    std::unique_ptr<SdlAudioDevice> openingSound_;  // opened, until its first sounds are decoded
    std::future<std::vector<SdlAudioDevice::Decoded>> soundsDecoding_;
    bool windowShown_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    Letterbox letterbox_;  // the game's 16:9 surface inside the drawable
    static constexpr int kGameAspectWidth = 16;
    static constexpr int kGameAspectHeight = 9;
};

}  // namespace pd
