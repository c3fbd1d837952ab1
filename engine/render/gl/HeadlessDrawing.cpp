/*
 * Sets up drawing without a window and hands out one renderer for the life of the object. create()
 * tries the EGL context first and the GLES renderer second, and turns to the counting renderer if
 * either step fails. Afterwards gles_ tells renderer() and surfacePng() which of the two paths was
 * taken.
 */
#include "engine/render/gl/HeadlessDrawing.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GlesRenderer.h"

namespace pd {

HeadlessDrawing::HeadlessDrawing() = default;

HeadlessDrawing::~HeadlessDrawing() {
    // The renderer's GL objects go before their context.
    gles_.reset();
    context_.reset();
}

std::unique_ptr<HeadlessDrawing> HeadlessDrawing::create(bool pixelsWanted) {
    std::unique_ptr<HeadlessDrawing> drawing(new (std::nothrow) HeadlessDrawing());
    if (!drawing) return nullptr;
    if (pixelsWanted) {
        std::string error;
        drawing->context_ = EglHeadlessContext::create(error);
        if (drawing->context_) drawing->gles_ = GlesRenderer::create(GlesRenderer::Surface::Offscreen, error);
        if (!drawing->gles_) {
            // The context may exist although the renderer failed; dropping it makes makeCurrent()
            // do nothing on the counting path.
            drawing->context_.reset();
            drawing->whyNoPixels_ = error;
            log(LogLevel::Warning, "render",
                "no OpenGL ES here (%s): drawing is counted, not rasterised; screenshots are empty", error.c_str());
        }
    } else {
        drawing->whyNoPixels_ = "pixels not asked for";
    }
    // Exactly one of gles_ and null_ is set from here on, which renderer() relies on when it
    // dereferences null_.
    if (!drawing->gles_) drawing->null_ = std::make_unique<NullRenderer>();
    return drawing;
}

Renderer& HeadlessDrawing::renderer() {
    if (gles_) return *gles_;
    return *null_;
}

std::vector<uint8_t> HeadlessDrawing::surfacePng() {
    if (!gles_) return {};
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = gles_->readSurfacePixels(width, height);
    return PngEncoder::encode(pixels, width, height);
}

}  // namespace pd

namespace pd {

void HeadlessDrawing::makeCurrent() {
    if (context_) context_->makeCurrent();
}

}  // namespace pd
