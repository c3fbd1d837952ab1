// AndroidHost: the game's host inside the app's activity. The activity's GL surface view calls
// it from its renderer thread, which is the game thread: surface created (a new GL context, the
// first or one that replaces a lost one), surface changed (the pixel size; the first one
// launches the game), draw frame (one engine frame at the display's pace), pause and resume.
// Touches and the back key arrive on the UI thread and are only queued there; the next frame
// hands them to the engine on the game thread. One instance per process (the natives' own);
// every method names the thread it may be called on.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Director.h"

namespace pd {

class FileSystem;
class GlesRenderer;

class AndroidHost {
public:
    /// A pointer's step as the view reports it.
    enum class TouchAction { Down = 0, Move = 1, Up = 2, Cancel = 3 };

    static AndroidHost& instance();

    /// UI thread, in every activity's creation, before its surface view starts its thread.
    /// The process keeps the file system of the first activity for good (its asset manager is
    /// held by a global reference, and decoders on other threads read it at any time), so a
    /// later activity's `files` is dropped. A game that asked to end is over: the next
    /// activity's first surface starts a new one (a new director state, the shared state as at
    /// load, the saved settings kept).
    void activityCreated(std::unique_ptr<FileSystem> files);
    /// UI thread: false once a file system was handed over (a later one would be dropped).
    bool wantsFileSystem() const { return !filesHandedOver_.load(); }
    /// Tests only: draw into an off-screen framebuffer of the surface size (a pbuffer context
    /// has no window framebuffer to read back). Call before the first surface.
    void setDrawOffscreen(bool offscreen) { drawOffscreen_ = offscreen; }
    /// Tests only: every frame advances the game by exactly `seconds` instead of the time
    /// since the last one (a test's frames do not wait for a display). 0 restores the clock.
    void setFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }

    /// Game thread. A GL context was made current: the first one starts the services, a later
    /// one replaces a lost context (the scene stays; textures, programs and buffers are made
    /// again on the new context). False when nothing can draw on it (logged).
    bool surfaceCreated();
    /// Game thread. The surface is `width` × `height` pixels: the first call launches the
    /// game, later ones tell it the new size. Exact fit: the design area fills the surface.
    void surfaceChanged(int width, int height);
    /// Game thread. Hands the queued input to the engine and runs one frame with the time
    /// since the last one. False once the game asked to end (the activity then finishes).
    bool drawFrame();
    /// Game thread. The activity is pausing: queued input is delivered, a touch still down is
    /// cancelled, the game goes to the background (frames and sounds stop).
    void pause();
    /// Game thread. The activity is back: the game's foreground handler runs.
    void resume();

    /// Any thread: queued for the next frame. `x`, `y` in surface pixels, y down.
    void queueTouch(TouchAction action, int pointerId, float x, float y);
    /// Any thread: the back key was released.
    void queueBackKey();

    bool isLaunched() const { return launched_; }
    /// How often two threads were inside the game-thread calls at once (two surface views'
    /// threads, or a call from elsewhere): each is logged; any is a fault of the host.
    int overlappingCalls() const { return overlappingCalls_.load(); }
    bool isPaused() const { return paused_; }
    /// Game thread: the renderer of the current context, or null before the first surface.
    GlesRenderer* renderer() const { return renderer_.get(); }

private:
    struct Input {
        enum class Kind { Touch, BackKey } kind = Kind::Touch;
        TouchAction action = TouchAction::Down;
        int pointerId = 0;
        float x = 0.0f;
        float y = 0.0f;
    };

    /// Marks one game-thread call for its scope and counts the ones that overlap another.
    class GameThreadCall {
    public:
        explicit GameThreadCall(AndroidHost& host);
        ~GameThreadCall();
        GameThreadCall(const GameThreadCall&) = delete;
        GameThreadCall& operator=(const GameThreadCall&) = delete;

    private:
        AndroidHost& host_;
    };

    AndroidHost() = default;
    void startServices();
    void startAfresh();
    void deliverQueuedInput();

    std::mutex inputMutex_;
    std::vector<Input> queued_;  // guarded by inputMutex_
    std::mutex configMutex_;
    std::unique_ptr<FileSystem> pendingFiles_;  // guarded by configMutex_
    std::atomic<bool> filesHandedOver_{false};
    std::atomic<bool> newActivity_{false};  // set on the UI thread, taken by the next surface
    std::atomic<int> gameThreadCalls_{0};   // game-thread calls in progress
    std::atomic<int> overlappingCalls_{0};

    // Game thread only from here.
    std::unique_ptr<GlesRenderer> renderer_;
    bool drawOffscreen_ = false;
    float fixedFrameTime_ = 0.0f;
    bool servicesStarted_ = false;
    bool launched_ = false;
    bool paused_ = false;
    int touchDown_ = -1;  // the pointer the engine follows, or -1
    std::chrono::steady_clock::time_point lastFrame_{};
    bool haveLastFrame_ = false;
};

}  // namespace pd
