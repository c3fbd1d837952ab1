// The fuzz targets' files: assets and a writable directory held in memory behind the
// FileSystem interface, installed for the process on first use; and a silenced log. Single-threaded, as the
// fuzzer calls its targets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace pdfuzz {

/// Keeps the engine's log lines (one per refused input) off the fuzzer's output.
inline void silenceLog() {
    static const bool silenced = [] {
        pd::setLogSink([](pd::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)silenced;
}

class FuzzFiles : public pd::FileSystem {
public:
    /// The installed instance (installed by the first call).
    static FuzzFiles& installed() {
        static FuzzFiles* files = [] {
            auto fs = std::make_unique<FuzzFiles>();
            FuzzFiles* raw = fs.get();
            pd::FileSystem::setInstance(std::move(fs));
            return raw;
        }();
        return *files;
    }

    std::map<std::string, std::vector<uint8_t>> assets;
    std::map<std::string, std::vector<uint8_t>> writable;

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override { return find(assets, name); }
    bool assetExists(const std::string& name) override { return assets.count(name) != 0; }
    std::string getWritablePath() override { return "/data/"; }
    std::optional<std::vector<uint8_t>> readWritable(const std::string& name) override { return find(writable, name); }
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override {
        writable[name] = bytes;
        return true;
    }
    bool renameWritable(const std::string& from, const std::string& to) override {
        if (writable.count(to) || !writable.count(from)) return false;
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

}  // namespace pdfuzz
