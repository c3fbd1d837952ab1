// GlDriverWarmup: loads the GL driver on a thread of its own while the host connects to the
// display and the game sets itself up. Loading and linking the driver is the longest single
// step of a desktop start-up (tens of milliseconds for a software rasteriser); a display-less
// EGL display made here loads the same driver the window's context will use, so that context
// finds it in memory. Made and finished by the host on its main thread; finish() (or the
// destructor) waits for the thread and lets the display go, once the window has its context.
// Where there is no display-less EGL it does nothing, and the window loads the driver itself.
#pragma once

#include <memory>

namespace pd {

class GlDriverWarmup {
public:
    /// Starts loading the driver on a new thread; null when no thread can be started.
    static std::unique_ptr<GlDriverWarmup> start();
    ~GlDriverWarmup();
    GlDriverWarmup(const GlDriverWarmup&) = delete;
    GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

    /// Waits for the thread, then lets the display go (the driver stays loaded while a window's
    /// context uses it). Call it after the window's context is made; later calls do nothing.
    void finish();

private:
    GlDriverWarmup() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pd
