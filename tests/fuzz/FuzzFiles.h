// The fuzz targets' files: the tests' memory file system, installed for the process on first
// use; and a silenced log. Single-threaded, as the fuzzer calls its targets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/MemoryFileSystem.h"

namespace pdfuzz {

/// Keeps the engine's log lines (one per refused input) off the fuzzer's output.
inline void silenceLog() {
    static const bool silenced = [] {
        pd::setLogSink([](pd::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)silenced;
}

class FuzzFiles : public pdtest::MemoryFileSystem {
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
};

}  // namespace pdfuzz
