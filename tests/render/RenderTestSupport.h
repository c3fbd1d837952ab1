// Helpers for the GL-backed drawing tests: one headless context for the whole program, an
// in-memory file system, PNG in and out, and golden-picture comparison.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/render/gl/GlesRenderer.h"
#include "tests/support/MemoryFileSystem.h"

namespace pd {
class Scene;
}  // namespace pd

namespace pd::test {

/// The program's one GL context and renderer drawing into an off-screen surface; null (with
/// the reason in `why`) when this machine has no usable EGL.
GlesRenderer* sharedRenderer(std::string& why);

#define PD_REQUIRE_GL(rendererVar)                                        \
    std::string glWhy_;                                                   \
    ::pd::GlesRenderer* rendererVar = ::pd::test::sharedRenderer(glWhy_); \
    if (!rendererVar) GTEST_SKIP() << "no OpenGL ES: " << glWhy_

/// RGBA8 pixels, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
    }
};

std::vector<uint8_t> encodePng(const Picture& picture);
/// `picture` as the asset tools store every picture: each fully transparent pixel beside
/// visible ones takes their mean colour (still invisible), so filtered edges show no fringe.
Picture bledAsStored(Picture picture);
std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes);

/// Compares `actual` with tests/golden/NAME.png: each channel may differ by `tolerance`, and
/// at most `maxBadPixels` pixels may differ more. On mismatch NAME.actual.png and
/// NAME.diff.png are written next to the golden for a person to look at. With
/// PUPPYDAY_UPDATE_GOLDEN=1 the golden is rewritten instead. Returns an empty string on
/// success, else what went wrong.
std::string compareWithGolden(const std::string& name, const Picture& actual, int tolerance = 3,
                              size_t maxBadPixels = 0);

/// Files in memory, enough for textures, fonts and saved pictures.
using MemoryFileSystem = pdtest::MemoryFileSystem;

/// Installs a MemoryFileSystem for the lifetime of the guard.
class ScopedMemoryFileSystem {
public:
    ScopedMemoryFileSystem();
    ~ScopedMemoryFileSystem();
    MemoryFileSystem& files() { return *files_; }

private:
    MemoryFileSystem* files_ = nullptr;
    std::unique_ptr<FileSystem> previous_;
};

/// Reads a whole file from disk (test data only).
std::optional<std::vector<uint8_t>> readFile(const std::string& path);

/// A golden picture's stage: a fresh director drawing with `renderer` on a surface of `size`
/// (design units = pixels) over a dark grey clear colour, running a new empty scene.
Scene* startGoldenStage(Renderer* renderer, Size size);
/// Puts the director back as a test found it.
void endGoldenStage();

}  // namespace pd::test
