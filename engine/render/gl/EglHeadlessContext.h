// EglHeadlessContext: an OpenGL ES 2.0 context with no window, for tests, screenshots and
// benchmarks. It prefers Mesa's surfaceless platform (software rasterising, no display server)
// and falls back to the default display. create() reports failure with a message, so callers
// can fall back to the NullRenderer. The owner keeps it alive while any GlesRenderer made on
// it is used; the context is current on the creating thread only.
#pragma once

#include <memory>
#include <string>

namespace pd {

class EglHeadlessContext {
public:
    /// Makes the display, an ES 2.0 context and makes it current. Null with `error` set when
    /// no GL is available.
    static std::unique_ptr<EglHeadlessContext> create(std::string& error);
    ~EglHeadlessContext();
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    /// Makes the context current again (after another context was used on this thread).
    bool makeCurrent();
    /// "surfaceless" or "default display", for logs.
    const std::string& platformName() const { return platform_; }

private:
    EglHeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // a 1 × 1 pbuffer where surfaceless contexts are not supported
    std::string platform_;
};

}  // namespace pd
