/*
 * Holds the process-wide file system, creating a disk-based one on first use if none is installed,
 * and defines which names count as bare.
 */
#include "engine/platform/FileSystem.h"

#include "engine/platform/DiskFileSystem.h"

namespace pd {
namespace {

std::unique_ptr<FileSystem>& installed() {
    static std::unique_ptr<FileSystem> fs;
    return fs;
}

}  // namespace

FileSystem& FileSystem::instance() {
    std::unique_ptr<FileSystem>& fs = installed();
    if (!fs) {
        fs = std::make_unique<DiskFileSystem>(PUPPYDAY_DEFAULT_ASSET_DIR, DiskFileSystem::defaultWritableDirectory());
    }
    return *fs;
}

std::unique_ptr<FileSystem> FileSystem::setInstance(std::unique_ptr<FileSystem> fs) {
    // The caller receives ownership of the old object, so references to it last only as long as
    // that pointer. After installing null, the next instance() call builds the default again.
    std::unique_ptr<FileSystem> previous = std::move(installed());
    installed() = std::move(fs);
    return previous;
}

bool isBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace pd
