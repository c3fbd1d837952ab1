// Helpers for the tests of asset-reading nodes (skeletons, particles): files held in memory
// behind the FileSystem interface, fixture files read from the test data folder, and small
// PNG pictures encoded on the spot.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/platform/FileSystem.h"
#include "tests/engine/TestSupport.h"

namespace pdtest {

// Files in memory: assets by name and a writable directory that keeps what is written.
class MemoryFileSystem : public pd::FileSystem {
public:
    std::map<std::string, std::vector<uint8_t>> assets;
    std::map<std::string, std::vector<uint8_t>> writable;
    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override {
        auto it = assets.find(name);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    }
    bool assetExists(const std::string& name) override { return assets.count(name) != 0; }
    std::string getWritablePath() override { return "/data/"; }
    std::optional<std::vector<uint8_t>> readWritable(const std::string& name) override {
        auto it = writable.find(name);
        if (it == writable.end()) return std::nullopt;
        return it->second;
    }
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override {
        writable[name] = bytes;
        return true;
    }
    bool renameWritable(const std::string&, const std::string&) override { return false; }
    bool writableExists(const std::string& name) override { return writable.count(name) != 0; }
};

/// Installs a MemoryFileSystem for the lifetime of this object and restores the previous one.
class InstalledMemoryFiles {
public:
    InstalledMemoryFiles() {
        auto fs = std::make_unique<MemoryFileSystem>();
        files_ = fs.get();
        previous_ = pd::FileSystem::setInstance(std::move(fs));
    }
    ~InstalledMemoryFiles() { pd::FileSystem::setInstance(std::move(previous_)); }
    InstalledMemoryFiles(const InstalledMemoryFiles&) = delete;
    InstalledMemoryFiles& operator=(const InstalledMemoryFiles&) = delete;

    MemoryFileSystem& files() { return *files_; }

private:
    MemoryFileSystem* files_ = nullptr;
    std::unique_ptr<pd::FileSystem> previous_;
};

/// The bytes of tests/engine/data/<relative>.
inline std::vector<uint8_t> fixtureBytes(const std::string& relative) {
    return readFileBytes(std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data/" + relative);
}
inline std::string fixtureText(const std::string& relative) {
    const std::vector<uint8_t> bytes = fixtureBytes(relative);
    return std::string(bytes.begin(), bytes.end());
}

/// A PNG of RGBA8 `pixels`, row 0 at the top.
inline std::vector<uint8_t> encodePngPixels(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

/// A PNG of one colour.
inline std::vector<uint8_t> solidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return encodePngPixels(width, height, pixels);
}

}  // namespace pdtest
