#include "engine/render/gl/GlesRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/render/TextureCache.h"

namespace pd {
namespace {

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kUvAttribute = 2;

// Runs of the "over" blend carry additive quads too, marked by QuadBatch::kAdditiveU added to
// u (2.0; real coordinates are 0..1): the vertex shader takes the mark off in full precision
// and passes how much of the destination the quad covers (1 over, 0 additive); u above 1.5
// is the mark, since real coordinates reach 1.0.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_covers;
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
    float additive = step(1.5, a_uv.x);
    v_color = a_color;
    v_uv = vec2(a_uv.x - 2.0 * additive, a_uv.y);
    v_covers = 1.0 - additive;
}
)";

// "Over" runs blend premultiplied colour (ONE, ONE_MINUS_SRC_ALPHA): colour times its alpha,
// and as alpha what the quad covers; an additive quad covers nothing, so its light is added.
// Other blends get the straight colour their factors expect (u_premultiplied 0). The shades
// drawn over a run map its colour first (u_keep, u_add; additive light takes u_keep alone).
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_premultiplied;
uniform float u_keep;
uniform vec3 u_add;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_covers;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    c.rgb = c.rgb * u_keep + u_add * v_covers;
    vec4 premultiplied = vec4(c.rgb * c.a, c.a * v_covers);
    gl_FragColor = mix(c, premultiplied, u_premultiplied);
}
)";

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLuint compileShader(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const void* bufferOffset(size_t bytes) {
    // GL takes buffer offsets in a pointer argument.
    return reinterpret_cast<const void*>(bytes);
}

void flipRows(std::vector<uint8_t>& pixels, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4u;
    std::vector<uint8_t> line(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &pixels[static_cast<size_t>(top) * row];
        uint8_t* b = &pixels[static_cast<size_t>(bottom) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
}

// Straight-alpha pictures blended "over" a transparent target leave colour multiplied by
// coverage in the target (premultiplied). Pictures handed out are straight alpha again.
void unpremultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            const unsigned v = (pixels[i + c] * 255u + a / 2u) / a;
            pixels[i + c] = static_cast<uint8_t>(v > 255u ? 255u : v);
        }
    }
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(Surface surface, std::string& error) {
    std::unique_ptr<GlesRenderer> renderer(new (std::nothrow) GlesRenderer());
    if (!renderer) {
        error = "out of memory";
        return nullptr;
    }
    StartupTimeline::Span span("renderer made (shaders compiled)");
    if (!renderer->init(surface, error)) return nullptr;
    return renderer;
}

bool GlesRenderer::init(Surface surface, std::string& error) {
    surface_ = surface;
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    if (!rendererName) {
        error = "no current OpenGL ES context";
        return false;
    }
    description_ = std::string("gles2 ") + reinterpret_cast<const char*>(rendererName);

    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPositionAttribute, "a_position");
    glBindAttribLocation(program_, kColorAttribute, "a_color");
    glBindAttribLocation(program_, kUvAttribute, "a_uv");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize > 0 ? maxSize : 2048;  // a size every phone of the last decade offers
    projectionScale_ = glGetUniformLocation(program_, "u_scale");
    projectionOffset_ = glGetUniformLocation(program_, "u_offset");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    premultiplied_ = glGetUniformLocation(program_, "u_premultiplied");
    shadeKeep_ = glGetUniformLocation(program_, "u_keep");
    shadeAdd_ = glGetUniformLocation(program_, "u_add");

    // Indices address at most 16,384 quads from where the vertex pointers were placed (see
    // flush), so one index buffer for the largest batch serves every draw call.
    std::vector<GLushort> indices(QuadBatch::kMaxQuadsPerDraw * 6u);
    for (size_t q = 0; q < QuadBatch::kMaxQuadsPerDraw; ++q) {
        const auto base = static_cast<GLushort>(q * 4u);
        const GLushort quad[6] = {base,
                                  static_cast<GLushort>(base + 1),
                                  static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 1),
                                  static_cast<GLushort>(base + 3)};
        std::memcpy(&indices[q * 6u], quad, sizeof quad);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL ES set-up failed";
        return false;
    }
    return true;
}

GlesRenderer::~GlesRenderer() {
    for (const auto& entry : uploaded_) {
        const Texture* texture = entry.first;
        GLuint handle = texture->deviceHandle;
        glDeleteTextures(1, &handle);
        texture->deviceHandle = 0;
        texture->deviceOwner = nullptr;
    }
    for (const auto& entry : partial_) {
        // Half sent, its CPU copy holds only the rows still to go: the next renderer reads the
        // file again.
        Texture* texture = const_cast<Texture*>(entry.first);
        GLuint handle = texture->deviceHandle;
        if (handle) glDeleteTextures(1, &handle);
        texture->deviceHandle = 0;
        texture->deviceOwner = nullptr;
        texture->releasePixels();
    }
    destroyTarget(surfaceTarget_);
    destroyTarget(offscreenTarget_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

GlesRenderer::Projection GlesRenderer::projectionFor(float originX, float originY, Size area) {
    Projection p;
    const float w = area.width > 0.0f ? area.width : 1.0f;
    const float h = area.height > 0.0f ? area.height : 1.0f;
    p.scaleX = 2.0f / w;
    p.scaleY = 2.0f / h;
    p.offsetX = -1.0f - originX * p.scaleX;
    p.offsetY = -1.0f - originY * p.scaleY;
    return p;
}

bool GlesRenderer::makeTarget(Target& target, int width, int height) {
    if (target.framebuffer && target.width == width && target.height == height) return true;
    destroyTarget(target);
    glGenTextures(1, &target.colorTexture);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroyTarget(target);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

void GlesRenderer::destroyTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.colorTexture) glDeleteTextures(1, &target.colorTexture);
    target = Target{};
}

void GlesRenderer::beginFrame(Size surfacePixels, Size designSize, Color4F clear) {
    surfaceWidth_ = surfacePixels.width >= 1.0f ? static_cast<int>(surfacePixels.width) : 1;
    surfaceHeight_ = surfacePixels.height >= 1.0f ? static_cast<int>(surfacePixels.height) : 1;
    GLuint framebuffer = 0;
    if (surface_ == Surface::Offscreen) {
        if (!makeTarget(surfaceTarget_, surfaceWidth_, surfaceHeight_)) {
            logOnce("gles:surface", LogLevel::Error, "render", "cannot make a %d x %d drawing surface", surfaceWidth_,
                    surfaceHeight_);
        }
        framebuffer = surfaceTarget_.framebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (letterboxed()) {
        // The bars take the host's colour; the game's clear colour fills only its own rectangle.
        glViewport(0, 0, placement_.windowWidth, placement_.windowHeight);
        glClearColor(barColour_.r, barColour_.g, barColour_.b, barColour_.a);
        glClear(GL_COLOR_BUFFER_BIT);
        viewSurface();
        glEnable(GL_SCISSOR_TEST);
        glScissor(surfaceX(), surfaceY(), surfaceWidth_, surfaceHeight_);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    } else {
        viewSurface();
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Exact fit: the design area fills the surface, x and y stretched independently.
    frameProjection_ = projectionFor(0.0f, 0.0f, designSize);
    frameDesign_ = designSize;
    frameClear_ = clear;
    frame_.clear();
    // Shades fold into the colours below only where the alpha stays opaque.
    frame_.setShadeArea(clear.a >= 1.0f ? designSize : Size{});
    pending_ = RenderStats{};
    pendingRuns_.clear();
    inFrame_ = true;
}

void GlesRenderer::submitQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    (inOffscreen_ ? offscreen_ : frame_).add(texture, blend, quads, count);
}

Quad* GlesRenderer::reserveQuads(const Texture* texture, BlendFunc blend, size_t count) {
    return (inOffscreen_ ? offscreen_ : frame_).reserveQuads(texture, blend, count);
}

void GlesRenderer::endFrame() {
    if (!inFrame_) return;
    frame_.dropHidden();  // before hideCovered, which moves the quads the covers know by place
    frame_.hideCovered(frameDesign_);
    frame_.countFill(frameDesign_, Size{static_cast<float>(surfaceWidth_), static_cast<float>(surfaceHeight_)},
                     pending_);
    flushFrame();
    inFrame_ = false;
    stats_ = pending_;
    if (recordsRuns_) lastRuns_.swap(pendingRuns_);
    // No window swaps an off-screen surface, so nothing else makes the driver finish a frame:
    // left alone it queues frame after frame (memory grows, then one long stall drains them).
    if (surface_ == Surface::Offscreen) glFinish();
}

uint32_t GlesRenderer::textureHandle(const Texture* texture) {
    if (!texture) return whiteTexture_;
    auto found = uploaded_.find(texture);
    if (found != uploaded_.end() && found->second == texture->getGeneration() && texture->deviceHandle != 0) {
        return texture->deviceHandle;
    }
    if (partial_.count(texture)) {
        // Drawn before its upload ahead was done: the rest goes now.
        uploadPartAhead(const_cast<Texture&>(*texture), SIZE_MAX);
        if (!partial_.count(texture)) return texture->deviceHandle;
        // It could not go on (its copy no longer fits its rows): read the file again below.
        partial_.erase(texture);
        const_cast<Texture*>(texture)->releasePixels();
    }
    StartupTimeline::Span span("pictures uploaded");
    GLuint handle = texture->deviceHandle;
    if (handle == 0) glGenTextures(1, &handle);
    // Released after an earlier upload, and that upload is gone with a lost context: read the
    // file again.
    if (texture->getPixels().empty() && texture->isReloadable()) {
        TextureCache::instance().reloadPixels(const_cast<Texture&>(*texture));
    }
    const bool mipmaps = mipmapsFor(*texture);
    glBindTexture(GL_TEXTURE_2D, handle);
    setSampling(mipmaps);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto& pixels = texture->getPixels();
    const bool fits = texture->getPixelsWide() <= maxTextureSize_ && texture->getPixelsHigh() <= maxTextureSize_;
    if (!fits) {
        logOnce("gles:toolarge:" + texture->getName(), LogLevel::Warning, "render",
                "picture \"%s\" (%d x %d) is larger than this GPU's %d pixels: shown as a placeholder",
                texture->getName().c_str(), texture->getPixelsWide(), texture->getPixelsHigh(), maxTextureSize_);
    }
    if (!pixels.empty() && fits) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        if (mipmaps) uploadMipLevels(*texture);
        finishUpload(const_cast<Texture&>(*texture), handle);
        return handle;
    }
    const uint8_t magenta[4] = {255, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
    texture->deviceHandle = handle;
    texture->deviceOwner = this;
    uploaded_[texture] = texture->getGeneration();
    return handle;
}

bool GlesRenderer::mipmapsFor(const Texture& texture) {
    const auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    return texture.isMipmapped() && powerOfTwo(texture.getPixelsWide()) && powerOfTwo(texture.getPixelsHigh());
}

void GlesRenderer::setSampling(bool mipmaps) {
    // The nearest level, filtered: a picture drawn at nearly its size keeps its full sharpness
    // (blending in the next level would soften the puppy in every scene), one drawn at a
    // tenth reads from a level of about its size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlesRenderer::uploadMipLevels(const Texture& texture) {
    const std::vector<MipChain::Level>& levels = texture.getMipLevels();
    if (static_cast<int>(levels.size()) != MipChain::levelCount(texture.getPixelsWide(), texture.getPixelsHigh())) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].pixels.data());
    }
}

void GlesRenderer::finishUpload(Texture& texture, uint32_t handle) {
    texture.deviceHandle = handle;
    texture.deviceOwner = this;
    uploaded_[&texture] = texture.getGeneration();
    // The GPU has the picture now; a file-backed copy is read again only if it is lost.
    if (texture.isReloadable()) texture.releasePixels();
}

void GlesRenderer::uploadAhead(const std::vector<Texture*>& textures, size_t byteBudget) {
    for (Texture* texture : textures) {
        if (byteBudget == 0) return;
        if (!texture || texture->isView()) continue;
        auto found = uploaded_.find(texture);
        if (found != uploaded_.end() && found->second == texture->getGeneration() && texture->deviceHandle != 0)
            continue;
        byteBudget = uploadPartAhead(*texture, byteBudget);
    }
}

size_t GlesRenderer::uploadPartAhead(Texture& texture, size_t byteBudget) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    auto found = partial_.find(&texture);
    if (found != partial_.end() && found->second.generation != texture.getGeneration()) {
        partial_.erase(found);  // new pixels since: start again
        found = partial_.end();
    }
    const int rowsLeft = found == partial_.end() ? height : found->second.rowsLeft;
    // Only a file's picture, whose CPU copy may go, is uploaded ahead; anything that cannot be
    // uploaded from its pixels here is left to the first draw, which logs it.
    if (!texture.isReloadable() || texture.getPixels().size() != rowBytes * static_cast<size_t>(rowsLeft) ||
        width > maxTextureSize_ || height > maxTextureSize_ || rowsLeft <= 0) {
        return byteBudget;
    }
    GLuint handle = texture.deviceHandle;
    if (found == partial_.end()) {
        if (handle == 0) glGenTextures(1, &handle);
        texture.deviceHandle = handle;
        texture.deviceOwner = this;
        uploaded_.erase(&texture);
        glBindTexture(GL_TEXTURE_2D, handle);
        setSampling(mipmapsFor(texture));
        // Storage first; the rows follow in strips over the next frames.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        found = partial_.emplace(&texture, PartialUpload{texture.getGeneration(), height}).first;
    } else {
        glBindTexture(GL_TEXTURE_2D, handle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    PartialUpload& upload = found->second;
    // From the bottom up, so that the rows sent can leave the CPU copy strip by strip: while a
    // page uploads over a few frames it is not held twice.
    const size_t rowsInBudget = byteBudget == SIZE_MAX ? static_cast<size_t>(height) : byteBudget / rowBytes;
    const int rows =
        static_cast<int>(std::min(static_cast<size_t>(upload.rowsLeft), std::max<size_t>(1, rowsInBudget)));
    const int top = upload.rowsLeft - rows;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.getPixels().data() + static_cast<size_t>(top) * rowBytes);
    upload.rowsLeft = top;
    const size_t spent = static_cast<size_t>(rows) * rowBytes;
    byteBudget = byteBudget == SIZE_MAX ? SIZE_MAX : byteBudget - std::min(byteBudget, spent);
    if (upload.rowsLeft > 0) {
        texture.keepTopRows(upload.rowsLeft);
        return 0;  // the budget ran out inside this texture
    }
    if (mipmapsFor(texture)) {
        uploadMipLevels(texture);
        const size_t levelBytes = MipChain::byteCount(texture.getMipLevels());
        if (byteBudget != SIZE_MAX) byteBudget -= std::min(byteBudget, levelBytes);
    }
    partial_.erase(found);
    finishUpload(texture, handle);
    return byteBudget;
}

void GlesRenderer::flushFrame() {
    const ColourMap& shade = frame_.belowAll();
    if (!shade.isIdentity()) {
        // Nothing of the frame is drawn yet: the clear colour takes the shades as the quads do.
        const Color4F c{frameClear_.r * shade.keep + shade.add[0], frameClear_.g * shade.keep + shade.add[1],
                        frameClear_.b * shade.keep + shade.add[2], frameClear_.a};
        glEnable(GL_SCISSOR_TEST);
        glScissor(surfaceX(), surfaceY(), surfaceWidth_, surfaceHeight_);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    flush(frame_, frameProjection_);
}

void GlesRenderer::flush(QuadBatch& batch, const Projection& projection) {
    if (batch.empty()) return;
    glUseProgram(program_);
    glUniform2f(projectionScale_, projection.scaleX, projection.scaleY);
    glUniform2f(projectionOffset_, projection.offsetX, projection.offsetY);
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    ColourMap shade;
    glUniform1f(shadeKeep_, shade.keep);
    glUniform3f(shadeAdd_, shade.add[0], shade.add[1], shade.add[2]);

    if (recordsRuns_ && &batch == &frame_) batch.describeRuns(pendingRuns_);
    // Textures first: an upload binds, and the draw loop below keeps its own bind state.
    for (const QuadBatch::Run& run : batch.runs()) textureHandle(run.texture);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.quads().size() * sizeof(Quad)), batch.quads().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glEnableVertexAttribArray(kUvAttribute);

    GLuint bound = 0;
    bool anyBound = false;
    BlendFunc blend;
    bool anyBlend = false;
    size_t windowBase = 0;
    bool anyWindow = false;
    constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    for (const QuadBatch::Run& run : batch.runs()) {
        const GLuint handle = run.texture ? run.texture->deviceHandle : whiteTexture_;
        if (!anyBound || handle != bound) {
            glBindTexture(GL_TEXTURE_2D, handle);
            bound = handle;
            anyBound = true;
            ++pending_.textureBinds;
        }
        if (!anyBlend || run.blend != blend) {
            // "Over" (with its additive quads) blends premultiplied colour; other blends take
            // the node's factors for colour. Alpha is always "over", so the drawn picture keeps
            // the coverage a reader of the pixels expects (straight alpha, not squared).
            // Opaque pixels replace what is below: no blending, so nothing below is read.
            if (run.blend == BlendFunc::opaque()) {
                glDisable(GL_BLEND);
            } else if (anyBlend && blend == BlendFunc::opaque()) {
                glEnable(GL_BLEND);
            }
            if (run.blend == BlendFunc::opaque()) {
                glUniform1f(premultiplied_, 0.0f);
            } else if (run.blend == BlendFunc::alphaBlend()) {
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform1f(premultiplied_, 1.0f);
            } else {
                glBlendFuncSeparate(glFactor(run.blend.src), glFactor(run.blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform1f(premultiplied_, 0.0f);
            }
            blend = run.blend;
            anyBlend = true;
        }
        if (run.shade != shade) {
            shade = run.shade;
            glUniform1f(shadeKeep_, shade.keep);
            glUniform3f(shadeAdd_, shade.add[0], shade.add[1], shade.add[2]);
        }
        // Vertex pointers move only when a run falls outside the 16-bit window of the last
        // placement; runs inside it are picked out by index offset (fewer state changes).
        if (!anyWindow || run.first + run.count > windowBase + QuadBatch::kMaxQuadsPerDraw) {
            windowBase = run.first;
            anyWindow = true;
            const size_t base = windowBase * sizeof(Quad);
            glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  bufferOffset(base + offsetof(QuadVertex, x)));
            glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  bufferOffset(base + offsetof(QuadVertex, color)));
            glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                                  bufferOffset(base + offsetof(QuadVertex, u)));
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6u), GL_UNSIGNED_SHORT,
                       bufferOffset((run.first - windowBase) * 6u * sizeof(GLushort)));
        ++pending_.drawCalls;
        pending_.quads += run.count;
    }
    if (anyBlend && blend == BlendFunc::opaque()) glEnable(GL_BLEND);
    batch.clear();
}

bool GlesRenderer::beginOffscreen(Size pixels, float originX, float originY, Size designArea, Color4F clear) {
    if (inOffscreen_ || pixels.width < 1.0f || pixels.height < 1.0f) return false;
    const int width = static_cast<int>(pixels.width);
    const int height = static_cast<int>(pixels.height);
    // What the frame queued so far belongs to the surface: send it there first. A shade
    // drawn later could no longer reach it, so it is drawn as a quad.
    if (inFrame_) {
        flushFrame();
        frame_.setShadeArea({});
    }
    if (!makeTarget(offscreenTarget_, width, height)) {
        log(LogLevel::Error, "render", "cannot make a %d x %d off-screen target", width, height);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenTarget_.framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    offscreenProjection_ = projectionFor(originX, originY, designArea);
    offscreen_.clear();
    inOffscreen_ = true;
    return true;
}

std::vector<uint8_t> GlesRenderer::endOffscreen() {
    if (!inOffscreen_) return {};
    const RenderStats frameSoFar = pending_;
    flush(offscreen_, offscreenProjection_);
    pending_ = frameSoFar;  // off-screen passes are not part of the frame's figures
    inOffscreen_ = false;
    std::vector<uint8_t> pixels = readPixels(offscreenTarget_.width, offscreenTarget_.height);
    unpremultiply(pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, surface_ == Surface::Offscreen ? surfaceTarget_.framebuffer : 0);
    viewSurface();
    return pixels;
}

void GlesRenderer::setWindowPlacement(int windowWidth, int windowHeight, int x, int y) {
    if (surface_ != Surface::Window || windowWidth < 1 || windowHeight < 1) {
        placement_ = {};
        return;
    }
    placement_ = {windowWidth, windowHeight, std::max(x, 0), std::max(y, 0)};
}

bool GlesRenderer::letterboxed() const {
    return surface_ == Surface::Window && placement_.windowWidth > 0 &&
           (placement_.windowWidth != surfaceWidth_ || placement_.windowHeight != surfaceHeight_ || placement_.x != 0 ||
            placement_.y != 0);
}

int GlesRenderer::surfaceX() const { return letterboxed() ? placement_.x : 0; }

int GlesRenderer::surfaceY() const {
    // GL counts rows from the bottom of the window.
    return letterboxed() ? std::max(placement_.windowHeight - placement_.y - surfaceHeight_, 0) : 0;
}

void GlesRenderer::viewSurface() const { glViewport(surfaceX(), surfaceY(), surfaceWidth_, surfaceHeight_); }

std::vector<uint8_t> GlesRenderer::readPixels(int width, int height, int x, int y) const {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return {};
    flipRows(pixels, width, height);  // GL's row 0 is the bottom one
    return pixels;
}

std::vector<uint8_t> GlesRenderer::readSurfacePixels(int& width, int& height) {
    width = height = 0;
    if (surfaceWidth_ <= 0) return {};
    if (surface_ == Surface::Offscreen && !surfaceTarget_.framebuffer) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, surface_ == Surface::Offscreen ? surfaceTarget_.framebuffer : 0);
    std::vector<uint8_t> pixels = readPixels(surfaceWidth_, surfaceHeight_, surfaceX(), surfaceY());
    if (!pixels.empty()) {
        width = surfaceWidth_;
        height = surfaceHeight_;
    }
    return pixels;
}

void GlesRenderer::abandonContext() {
    for (const auto& entry : uploaded_) {
        entry.first->deviceHandle = 0;
        entry.first->deviceOwner = nullptr;
    }
    uploaded_.clear();
    for (const auto& entry : partial_) {
        Texture* texture = const_cast<Texture*>(entry.first);
        texture->deviceHandle = 0;
        texture->deviceOwner = nullptr;
        texture->releasePixels();  // only the rows still to go were left: read the file again
    }
    partial_.clear();
    surfaceTarget_ = {};
    offscreenTarget_ = {};
    whiteTexture_ = 0;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    program_ = 0;
    inFrame_ = false;
    inOffscreen_ = false;
}

void GlesRenderer::onTextureDestroyed(Texture& texture) {
    const bool uploaded = uploaded_.erase(&texture) != 0;
    const bool partial = partial_.erase(&texture) != 0;
    if (!uploaded && !partial) return;
    GLuint handle = texture.deviceHandle;
    if (handle) glDeleteTextures(1, &handle);
    texture.deviceHandle = 0;
    texture.deviceOwner = nullptr;
}

}  // namespace pd
