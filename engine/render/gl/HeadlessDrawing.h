// HeadlessDrawing: the renderer of runs without a window (tests, the scenario runner's
// screenshots, benchmarks). It draws with OpenGL ES on a headless EGL context into an
// off-screen surface when the machine has any GL, and otherwise falls back to the counting
// NullRenderer, saying so once in the log. The owner installs renderer() in the director and
// keeps this object alive while it is installed. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace pd {

class EglHeadlessContext;
class GlesRenderer;
class NullRenderer;

class HeadlessDrawing {
public:
    /// GL when it can be had (unless `pixelsWanted` is false), else the NullRenderer. Never null
    /// except when memory runs out.
    static std::unique_ptr<HeadlessDrawing> create(bool pixelsWanted = true);
    ~HeadlessDrawing();
    HeadlessDrawing(const HeadlessDrawing&) = delete;
    HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;

    Renderer& renderer();
    /// True when frames have pixels (GL); false on the NullRenderer.
    bool hasPixels() const { return gles_ != nullptr; }
    /// Why there are no pixels ("" when there are).
    const std::string& whyNoPixels() const { return whyNoPixels_; }

    /// The last frame's surface as PNG bytes (row 0 at the top); empty without pixels.
    std::vector<uint8_t> surfacePng();
    /// Makes this object's GL context current again after another one was used on the thread.
    void makeCurrent();

private:
    HeadlessDrawing();
    std::unique_ptr<EglHeadlessContext> context_;
    std::unique_ptr<GlesRenderer> gles_;
    std::unique_ptr<NullRenderer> null_;
    std::string whyNoPixels_;
};

}  // namespace pd
