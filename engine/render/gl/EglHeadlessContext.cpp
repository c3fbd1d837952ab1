/*
 * Builds a GLES 2.0 context through EGL and leaves it current on the calling thread. Creation runs
 * in a fixed order: display, API binding, configuration, context, an optional pbuffer, then
 * binding. Each handle goes into the object as soon as it exists, so any early return lets the
 * destructor release exactly what was made. Whether the display supports contexts without a
 * surface decides both the configuration asked for and whether a pbuffer is created.
 */
#include "engine/render/gl/EglHeadlessContext.h"

#include <cstdio>
#include <cstring>
#include <new>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/StartupTimeline.h"

namespace pd {
namespace {

// Matches whole space-separated names, since a plain substring search would also accept a longer
// name that merely contains this one: "EGL_KHR_image" is not found in "EGL_KHR_image_base". A null
// list counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// eglGetError reports on the latest EGL call of this thread and resets it, so call this straight
// after the failure, before any other EGL call.
std::string eglErrorText(const char* what) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buffer;
}

}  // namespace

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::create(std::string& error) {
    StartupTimeline::Span span("EGL display and context");
    std::unique_ptr<EglHeadlessContext> ctx(new (std::nothrow) EglHeadlessContext());
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    // Querying without a display gives the client extensions, or null where EGL has none to
    // report; hasExtension takes both.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            ctx->platform_ = "surfaceless";
        }
    }
    EGLint major = 0, minor = 0;
    // A surfaceless display that will not initialise is dropped here, so the default display gets
    // its turn.
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, &major, &minor)) display = EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        ctx->platform_ = "default display";
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            error = "no EGL display: " + eglErrorText("eglInitialize");
            return nullptr;
        }
    }
    // Until this is set the destructor does nothing; from here on it cleans up after a failed
    // step.
    ctx->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglErrorText("eglBindAPI(OpenGL ES)");
        return nullptr;
    }
    const bool surfaceless = hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // clang-format off
    const EGLint configAttributes[] = {
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed with no match, hence the check on the count as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        error = "no RGBA8 OpenGL ES 2.0 configuration: " + eglErrorText("eglChooseConfig");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglErrorText("eglCreateContext(ES 2.0)");
        return nullptr;
    }
    ctx->context_ = context;
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            error = eglErrorText("eglCreatePbufferSurface");
            return nullptr;
        }
        ctx->surface_ = surface;
    }
    // makeCurrent reads the stored handles, so context and pbuffer must be in place by now.
    if (!ctx->makeCurrent()) {
        error = eglErrorText("eglMakeCurrent");
        return nullptr;
    }
    return ctx;
}

bool EglHeadlessContext::makeCurrent() {
    if (!display_ || !context_) return false;
    EGLSurface surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_)) ==
           EGL_TRUE;
}

EglHeadlessContext::~EglHeadlessContext() {
    if (!display_) return;
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    // No eglTerminate: the display is shared by every context of the process, and terminating
    // it would pull the rug from under another one still in use.
}

}  // namespace pd
