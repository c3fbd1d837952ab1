#include "platform/desktop/SharedPictureFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The permissions a file created here would get: mkstemp makes the partial copy readable by its
// owner only, and a shared picture is for the user's other programs too. Read from the process's
// status, since asking umask() would change it for the save thread in between.
mode_t pictureMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return static_cast<mode_t>(0666 & ~mask);
}

// Gives `from` the name `to` only if nothing has that name, so a file already there is never
// replaced. A file system that cannot rename that way gets a second name (a hard link) instead.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    // The bytes go into a hidden file of the folder first and only a whole, synced copy is given
    // a picture's name, so a program killed half-way leaves no broken picture among the user's.
    std::string partial = (std::filesystem::path(folder_) / ".puppyday-share-XXXXXX").string();
    const int fd = ::mkstemp(partial.data());
    if (fd < 0) {
        error = "cannot write in " + folder_ + " (" + std::strerror(errno) + ")";
        return std::string();
    }
    const bool written = ::fchmod(fd, pictureMode()) == 0 && writeAll(fd, *bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(partial.c_str());
        error = "cannot write " + partial + " (the disk may be full)";
        return std::string();
    }
    const std::string placed = placeUnderFreeName(partial, fileName, error);
    if (placed.empty()) ::unlink(partial.c_str());
    return placed;
}

std::string SharedPictureFolder::placeUnderFreeName(const std::string& partial, const std::string& fileName,
                                                    std::string& error) const {
    const std::filesystem::path name(fileName);
    for (int copy = 1; copy <= kMostCopiesOfOneName; ++copy) {
        const std::string candidate =
            copy == 1 ? fileName : name.stem().string() + "-" + std::to_string(copy) + name.extension().string();
        const std::string path = (std::filesystem::path(folder_) / candidate).string();
        if (moveWithoutReplacing(partial, path)) return path;
        if (errno == EEXIST) continue;
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return std::string();
    }
    error = "the folder " + folder_ + " already holds too many copies of " + fileName;
    return std::string();
}

}  // namespace pd
