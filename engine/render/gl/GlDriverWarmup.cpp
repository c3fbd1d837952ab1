#include "engine/render/gl/GlDriverWarmup.h"

#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace pd {

struct GlDriverWarmup::State {
    std::thread thread;
    EGLDisplay display = EGL_NO_DISPLAY;  // written by the thread, read after it is joined
};

namespace {

EGLDisplay openDriver() {
    // Only a platform with no display at all: the default one would connect to the window
    // system a second time, which the host is doing on its own thread.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    return eglInitialize(display, &major, &minor) ? display : EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<GlDriverWarmup> GlDriverWarmup::start() {
    std::unique_ptr<GlDriverWarmup> warmup(new (std::nothrow) GlDriverWarmup());
    if (!warmup) return nullptr;
    warmup->state_.reset(new (std::nothrow) State());
    if (!warmup->state_) return nullptr;
    State* state = warmup->state_.get();
    try {
        state->thread = std::thread([state] { state->display = openDriver(); });
    } catch (const std::system_error&) {
        return nullptr;  // no thread: the window loads the driver as it always did
    }
    return warmup;
}

void GlDriverWarmup::finish() {
    if (!state_) return;
    if (state_->thread.joinable()) state_->thread.join();
    if (state_->display != EGL_NO_DISPLAY) eglTerminate(state_->display);
    state_.reset();
}

GlDriverWarmup::~GlDriverWarmup() { finish(); }

}  // namespace pd
