// WebHost: the game in a browser page: a WebGL 1 canvas that fills the page, the frame loop on
// the browser's animation frames, the mouse or one finger as the one touch, Escape, Backspace
// and the back gesture as the back key, and the page being hidden or shown as the trips to the
// background and back. main() makes the one instance, which lives as long as the page; it owns
// the context and the renderer. Browser main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Letterbox.h"
#include "engine/base/Vec2.h"
#include "platform/session/HostSession.h"

namespace pd {

enum class TouchPhase;
class Autoplay;
class GlesRenderer;
class SessionRecorder;

class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Starts the services and the game and hands the frame loop to the browser. Returns false
    /// (with a message shown on the page) when the game cannot run here.
    bool start();

    /// The running game as JSON: scene and stack, frame clock, globals, settings, sounds.
    std::string describeState() const;
    /// The back gesture of the browser, delivered as the back key.
    void back();
    bool hasEnded() const { return ended_; }
    /// Something of the page lies over the whole game (the picture asking to turn the phone,
    /// or the one saying the game plays in another tab): it waits in the background meanwhile.
    void cover(bool covered);
    /// With ?record: ends the recording and offers it as a download. False when the page is
    /// not recording (or the recording was downloaded already).
    bool downloadRecording();

private:
    bool startServices();
    bool createContext();
    void frame();
    void updateSurfaceSize();
    /// Goes to the background or comes back as the page is hidden or covered.
    void followPage();
    void enterBackground();
    void enterForeground();
    void touch(int phase, int id, double pageX, double pageY);
    /// Hands a touch at surface pixels to the session (and counts it, for tests).
    void giveTouch(TouchPhase phase, Vec2 pixel);
    /// The page's address switches: ?autoplay, ?record, ?seed=N.
    void readPageOptions();
    void endGame();

    // The browser's event callbacks (WebHost.cpp), which call the members above.
    struct Events;
    friend struct Events;

    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<SessionRecorder> recorder_;  // with ?record, until downloaded
    std::unique_ptr<Autoplay> autoplay_;         // with ?autoplay, until it gets stuck
    bool wantsAutoplay_ = false;
    bool wantsRecording_ = false;
    uint32_t recordSeed_ = 0;
    HostSession session_{{}};
    int context_ = 0;         // the WebGL context handle
    double lastFrameMs_ = 0;  // time of the last frame run, 0 before the first
    double cssWidth_ = 1, cssHeight_ = 1;
    int canvasWidth_ = 1, canvasHeight_ = 1;    // the canvas's pixels: the whole page
    int surfaceWidth_ = 1, surfaceHeight_ = 1;  // the game's 16:9 surface inside it
    Letterbox letterbox_;
    int activeTouch_ = -1;           // the one finger (or the mouse, -2) down, -1 when none
    int fingersDown_ = 0;            // fingers and the mouse button down on the canvas, delivered or not
    Vec2 lastPixel_;                 // where the active touch was last delivered
    uint64_t touchesDelivered_ = 0;  // touch phases the game was given, for tests to see
    bool hidden_ = false;            // the page is hidden (another tab, a minimised window)
    bool covered_ = false;           // the page lies over the game (see cover())
    bool firstFrameDrawn_ = false;
    bool ended_ = false;
};

}  // namespace pd
