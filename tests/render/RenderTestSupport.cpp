/*
 * Supports golden-picture tests: it hands out one off-screen renderer, converts pictures to and
 * from PNG, and compares a drawn frame with a stored picture. A test installs the in-memory file
 * system, starts a stage on the shared renderer, draws, reads the pixels back and passes them to
 * the comparison, which returns an empty string on success. Goldens are read from and written to
 * the real disk through standard streams, so an installed memory file system does not affect them.
 * The renderer outlives each stage; ending a stage only detaches it from the director.
 */
#include "tests/render/RenderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestPictures.h"

#include "engine/render/TextureCache.h"
#include "engine/render/gl/EglHeadlessContext.h"

namespace pd::test {

// The first call does the set-up and later calls reuse its result, including a failure, so a
// machine without EGL is tried once. The Shared object is never deleted, which keeps GL teardown
// out of program exit.
GlesRenderer* sharedRenderer(std::string& why) {
    struct Shared {
        std::unique_ptr<EglHeadlessContext> context;
        std::unique_ptr<GlesRenderer> renderer;
        std::string error;
    };
    static Shared* shared = [] {
        auto* s = new Shared();
        s->context = EglHeadlessContext::create(s->error);
        if (s->context) {
            s->renderer = GlesRenderer::create(GlesRenderer::Surface::Offscreen, s->error);
        }
        return s;
    }();
    why = shared->error;
    // Another test may have made its own context current.
    if (shared->context) shared->context->makeCurrent();
    return shared->renderer.get();
}

std::vector<uint8_t> encodePng(const Picture& picture) {
    return pdtest::encodePngPixels(picture.width, picture.height, picture.pixels);
}

// Reads from an untouched copy, so colour spreads exactly one pixel and does not depend on scan
// order. Two visible neighbours with red 200 and 101 give 301 / 2 = 150.
Picture bledAsStored(Picture picture) {
    const Picture source = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (source.at(x, y)[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                        continue;
                    const uint8_t* q = source.at(nx, ny);
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += q[c];
                    ++n;
                }
            }
            uint8_t* p =
                &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
                                4u];
            // With no visible neighbour n is 0, and the loop condition skips the division and
            // keeps the old colour. Alpha is not written, so the pixel stays transparent.
            for (int c = 0; n > 0 && c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
    return picture;
}

std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes) {
    Picture picture;
    std::string error;
    auto pixels = TextureCache::decode(bytes, picture.width, picture.height, error);
    if (!pixels) return std::nullopt;
    picture.pixels = std::move(*pixels);
    return picture;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::string compareWithGolden(const std::string& name, const Picture& actual, int tolerance, size_t maxBadPixels) {
    const std::string base = std::string(PUPPYDAY_GOLDEN_DIR) + "/" + name;
    const char* update = std::getenv("PUPPYDAY_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites goldens; this path returns before anything is compared.
    if (update && std::string(update) == "1") {
        return writeFile(base + ".png", encodePng(actual)) ? "" : "cannot write " + name + ".png";
    }
    auto bytes = readFile(base + ".png");
    if (!bytes) {
        writeFile(base + ".actual.png", encodePng(actual));
        return "no golden " + name + ".png (run with PUPPYDAY_UPDATE_GOLDEN=1 to make it; see " + name + ".actual.png)";
    }
    auto golden = decodePng(*bytes);
    if (!golden) return "golden " + name + ".png does not decode";
    // Sizes must match before the loop below, which uses one index for both pixel arrays.
    if (golden->width != actual.width || golden->height != actual.height) {
        writeFile(base + ".actual.png", encodePng(actual));
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " differs from golden " +
               std::to_string(golden->width) + "x" + std::to_string(golden->height);
    }
    Picture diff{actual.width, actual.height, std::vector<uint8_t>(actual.pixels.size(), 0)};
    size_t bad = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        int pixelWorst = 0;
        for (size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int{actual.pixels[i + c]} - int{golden->pixels[i + c]});
            // A pixel is judged by its worst channel: with tolerance 3, differences of 1, 0, 4 and
            // 0 make it one bad pixel, not a sum of 5.
            pixelWorst = std::max(pixelWorst, d);
        }
        worst = std::max(worst, pixelWorst);
        const bool isBad = pixelWorst > tolerance;
        bad += isBad ? 1 : 0;
        // Differences in red on a dimmed copy of the golden, so the place is easy to see.
        diff.pixels[i] = isBad ? 255 : static_cast<uint8_t>(golden->pixels[i] / 4);
        diff.pixels[i + 1] = isBad ? 0 : static_cast<uint8_t>(golden->pixels[i + 1] / 4);
        diff.pixels[i + 2] = isBad ? 0 : static_cast<uint8_t>(golden->pixels[i + 2] / 4);
        // Opaque even where the golden is transparent, so every difference can be seen.
        diff.pixels[i + 3] = 255;
    }
    if (bad <= maxBadPixels) {
        // Pictures of an earlier failure would only mislead now.
        std::remove((base + ".actual.png").c_str());
        std::remove((base + ".diff.png").c_str());
        return "";
    }
    writeFile(base + ".actual.png", encodePng(actual));
    writeFile(base + ".diff.png", encodePng(diff));
    return std::to_string(bad) + " pixels differ from " + name + ".png (worst channel difference " +
           std::to_string(worst) + "); see " + name + ".actual.png and " + name + ".diff.png";
}

ScopedMemoryFileSystem::ScopedMemoryFileSystem() {
    auto fs = std::make_unique<MemoryFileSystem>();
    // The raw pointer is taken before ownership moves away; files() is usable only while this
    // guard lives.
    files_ = fs.get();
    previous_ = FileSystem::setInstance(std::move(fs));
}

ScopedMemoryFileSystem::~ScopedMemoryFileSystem() {
    // Textures go first, while the file system they were loaded under is still installed.
    TextureCache::instance().releaseAll();
    FileSystem::setInstance(std::move(previous_));
}

Scene* startGoldenStage(Renderer* renderer, Size size) {
    Director& d = Director::instance();
    d.reset();
    d.setSurfaceSize(size);
    d.setDesignResolutionSize(size);
    d.setClearColor(Color4F{0.1f, 0.1f, 0.1f, 1.0f});
    d.setRenderer(renderer);
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    return scene;
}

// GoogleTest runs TearDown even after SetUp skips, so this can be called with no stage started.
void endGoldenStage() {
    Director& d = Director::instance();
    d.reset();
    d.setRenderer(nullptr);
    d.setClearColor(Color4F{0, 0, 0, 1});
    // Drained last, after the reset, so that objects autoreleased during the test do not carry
    // over into the next one.
    AutoreleasePool::instance().drain();
}

}  // namespace pd::test
