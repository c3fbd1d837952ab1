// MemoryFileSystem: files held in memory behind the engine's FileSystem interface, for every
// test and benchmark: assets by bare name, and a writable directory that keeps what is written
// (bare names only, as on disk) and renames without replacing, unless told to fail. InstalledMemoryFiles installs one for its
// own lifetime and puts the previous file system back. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace pdtest {

class MemoryFileSystem : public pd::FileSystem {
public:
    std::map<std::string, std::vector<uint8_t>> assets;
    std::map<std::string, std::vector<uint8_t>> writable;
    bool failWrites = false;  // every write fails, as on a full disk
    std::string writablePath = "/data/";

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override { return find(assets, name); }
    bool assetExists(const std::string& name) override { return assets.count(name) != 0; }
    std::string getWritablePath() override { return writablePath; }
    std::optional<std::vector<uint8_t>> readWritable(const std::string& name) override { return find(writable, name); }
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override {
        if (failWrites || !pd::isBareFileName(name)) return false;
        writable[name] = bytes;
        return true;
    }
    bool renameWritable(const std::string& from, const std::string& to) override {
        if (failWrites || writable.count(to) || !writable.count(from)) return false;
        writable[to] = std::move(writable[from]);
        writable.erase(from);
        return true;
    }
    bool writableExists(const std::string& name) override { return writable.count(name) != 0; }

private:
    static std::optional<std::vector<uint8_t>> find(const std::map<std::string, std::vector<uint8_t>>& files,
                                                    const std::string& name) {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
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

}  // namespace pdtest
