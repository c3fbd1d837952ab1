/*
 * Copies a shared picture out of the game's writable directory into a folder of the user's. share
 * refuses bad input before it touches the disk, makes the folder on demand, then tries one file
 * name after another until one can be created. It keeps no state between calls but the folder's
 * path, so the files on disk alone decide which number comes next.
 */
#include "platform/desktop/SharedPictureFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace pd {
namespace {

constexpr int kMostCopiesOfOneName = 999;

// An empty value fails as well, its first character being the terminator, so an unset, empty or
// relative variable lets defaultFolder go on to the next choice.
bool isAbsolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

SharedPictureFolder::SharedPictureFolder(std::string folder) : folder_(std::move(folder)) {}

std::string SharedPictureFolder::defaultFolder() {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); isAbsolute(pictures)) {
        return (std::filesystem::path(pictures) / "puppyday").string();
    }
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) {
        return (std::filesystem::path(home) / "Pictures" / "puppyday").string();
    }
    return std::string();
}

std::string SharedPictureFolder::share(const std::string& fileName, std::string& error) const {
    if (!isBareFileName(fileName)) {
        error = "\"" + fileName + "\" is not a bare file name";
        return std::string();
    }
    if (folder_.empty()) {
        error = "there is no folder to put it in";
        return std::string();
    }
    const std::optional<std::vector<uint8_t>> bytes = FileSystem::instance().readWritable(fileName);
    if (!bytes || bytes->empty()) {
        error = "the picture " + fileName + " cannot be read";
        return std::string();
    }
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure) {
        error = "cannot make the folder " + folder_ + " (" + failure.message() + ")";
        return std::string();
    }
    const std::filesystem::path name(fileName);
    // For "photo.png" the names tried are photo.png, photo-2.png, photo-3.png and so on to
    // photo-999.png.
    for (int copy = 1; copy <= kMostCopiesOfOneName; ++copy) {
        const std::string candidate =
            copy == 1 ? fileName : name.stem().string() + "-" + std::to_string(copy) + name.extension().string();
        const std::string path = (std::filesystem::path(folder_) / candidate).string();
        // "x": created here or not at all, so a file already there is never replaced.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file) {
            // A failed open means "taken" only when the file exists; for another cause, further
            // names would not help.
            if (std::filesystem::exists(path)) continue;
            error = "cannot write " + path;
            return std::string();
        }
        const bool written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
        // fclose writes out what is still buffered, so a full disk may show only here. It runs
        // even after a short write, so the handle is not leaked.
        const bool closed = std::fclose(file) == 0;
        if (written && closed) return path;
        // A partial copy left behind would hold the name and push the next share to a higher
        // number.
        std::filesystem::remove(path, failure);
        error = "cannot write " + path + " (the disk may be full)";
        return std::string();
    }
    error = "the folder " + folder_ + " already holds too many copies of " + fileName;
    return std::string();
}

}  // namespace pd
