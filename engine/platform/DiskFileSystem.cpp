#include "engine/platform/DiskFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace pd {
namespace {

constexpr const char* kTag = "files";

// An empty path becomes the current directory; without that, appending a slash would turn it into
// the file system root.
std::string withSlash(std::string dir) {
    if (dir.empty()) return "./";
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

// Returns true when the name must be refused, so callers bail out on true.
bool refuseUnlessBare(const std::string& name, const char* what) {
    if (isBareFileName(name)) return false;
    log(LogLevel::Warning, kTag, "refused %s name \"%s\": only bare file names are allowed", what, name.c_str());
    return true;
}

// Reads a whole regular file. Missing files are silent; every other failure is logged.
// The open does not wait: a FIFO (or a device) named like a file would otherwise block until
// something writes to it, and the game would hang at start-up. Reads of regular files ignore
// the flag.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Both codes mean that the file is not there: either the name itself is missing or a
        // parent component is not a directory.
        if (errno != ENOENT && errno != ENOTDIR) {
            log(LogLevel::Warning, kTag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file tested is the one read below
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log(LogLevel::Warning, kTag, "%s is not a regular file", path.c_str());
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // The size only saves reallocations. The loop reads until end of file, so a file that changes
    // length meanwhile is still read to its actual end.
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            log(LogLevel::Warning, kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::string assetRoot, std::string writableDir)
    : assetRoot_(withSlash(std::move(assetRoot))), writableDir_(withSlash(std::move(writableDir))) {}

// Relative values of either variable are ignored, since they would make the location depend on the
// working directory. Without a usable HOME the password database is asked, and the last resort is
// a directory under the current one. For example, XDG_DATA_HOME=/data gives /data/puppyday/.
std::string DiskFileSystem::defaultWritableDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return withSlash(dataHome) + "puppyday/";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home && home[0] == '/') return withSlash(home) + ".local/share/puppyday/";
    return "./puppyday-data/";
}

ssize_t DiskFileSystem::writeSome(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int DiskFileSystem::syncFile(int fd) { return ::fsync(fd); }
int DiskFileSystem::closeFile(int fd) { return ::close(fd); }
int DiskFileSystem::renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

bool DiskFileSystem::writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = writeSome(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string DiskFileSystem::temporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

std::optional<std::vector<uint8_t>> DiskFileSystem::readAsset(const std::string& name) {
    if (refuseUnlessBare(name, "asset")) return std::nullopt;
    return readWholeFile(assetRoot_ + name);
}

bool DiskFileSystem::assetExists(const std::string& name) {
    if (refuseUnlessBare(name, "asset")) return false;
    return isRegularFile(assetRoot_ + name);
}

// The path is returned even if the directory could not be created; that failure shows only in the
// log.
std::string DiskFileSystem::getWritablePath() {
    ensureWritableDirectory();
    return writableDir_;
}

// Success is remembered, so later calls cost nothing; a failure is not, so the next call tries
// again.
bool DiskFileSystem::ensureWritableDirectory() {
    if (writableDirReady_) return true;
    // Create every missing component, like mkdir -p.
    for (size_t slash = writableDir_.find('/', 1); slash != std::string::npos;
         slash = writableDir_.find('/', slash + 1)) {
        // The search starts at index 1 to skip a leading root slash, and the trailing slash makes
        // the last component count too: "/home/a/" creates "/home", then "/home/a". Existing
        // components give EEXIST and are passed over.
        const std::string part = writableDir_.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            log(LogLevel::Error, kTag, "cannot create %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    // EEXIST also comes back when a plain file has the name, so the final path must be checked to
    // be a directory.
    if (::stat(writableDir_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        log(LogLevel::Error, kTag, "%s is not a directory", writableDir_.c_str());
        return false;
    }
    writableDirReady_ = true;
    return true;
}

// Does not create the directory: before the first write, a missing one simply reads as a missing
// file.
std::optional<std::vector<uint8_t>> DiskFileSystem::readWritable(const std::string& name) {
    if (refuseUnlessBare(name, "writable file")) return std::nullopt;
    return readWholeFile(writableDir_ + name);
}

bool DiskFileSystem::writableExists(const std::string& name) {
    if (refuseUnlessBare(name, "writable file")) return false;
    struct stat info {};
    // lstat does not follow links, so even a dangling symbolic link counts as existing and
    // renameWritable will not replace it.
    return ::lstat((writableDir_ + name).c_str(), &info) == 0;
}

void DiskFileSystem::removeLeftoverTemporaries(const std::string& name) {
    DIR* dir = ::opendir(writableDir_.c_str());
    if (!dir) return;
    const std::string prefix = temporaryPrefix(name);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0) continue;
        // The name carries the writer's process id: keep the files of a writer still running.
        const long pid = std::strtol(file.c_str() + prefix.size(), nullptr, 10);
        // This process's own files count as stale because cleaning runs before the new temporary
        // is created. Signal 0 only probes for the process; just ESRCH proves it gone, while EPERM
        // means it runs under another user.
        const bool writerGone = pid <= 0 || pid == static_cast<long>(::getpid()) ||
                                (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (writerGone) ::unlink((writableDir_ + file).c_str());
    }
    ::closedir(dir);
}

bool DiskFileSystem::writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (refuseUnlessBare(name, "writable file")) return false;
    if (!ensureWritableDirectory()) return false;
    removeLeftoverTemporaries(name);

    const std::string target = writableDir_ + name;
    const std::string temporary =
        writableDir_ + temporaryPrefix(name) + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCounter_);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log(LogLevel::Error, kTag, "cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }

    if (crashAfterBytes_) {
        const size_t cut = std::min(*crashAfterBytes_, bytes.size());
        crashAfterBytes_.reset();
        writeAll(fd, bytes.data(), cut);
        ::close(fd);
        return false;  // "crashed": no rename, the temporary file stays behind
    }

    if (!writeAll(fd, bytes.data(), bytes.size()) || syncFile(fd) != 0) {
        log(LogLevel::Error, kTag, "cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        closeFile(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (closeFile(fd) != 0) {
        log(LogLevel::Error, kTag, "cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (renameFile(temporary, target) != 0) {
        log(LogLevel::Error, kTag, "cannot replace %s: %s", target.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable. Some file systems cannot sync a directory; the new
    // contents are in place either way, so that is not a failure of the write.
    const int dirFd = ::open(writableDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (syncFile(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
            logOnce("files:dirsync", LogLevel::Warning, kTag, "cannot sync %s: %s", writableDir_.c_str(),
                    std::strerror(errno));
        }
        ::close(dirFd);
    }
    return true;
}

bool DiskFileSystem::renameWritable(const std::string& from, const std::string& to) {
    if (refuseUnlessBare(from, "writable file") || refuseUnlessBare(to, "writable file")) return false;
    const std::string source = writableDir_ + from;
    const std::string target = writableDir_ + to;
    // A hard link fails when the target exists, so nothing set aside earlier is replaced.
    if (::link(source.c_str(), target.c_str()) == 0) {
        ::unlink(source.c_str());
        return true;
    }
    // Only EEXIST is final here. Other link errors, including a missing source, go on to the
    // fallback, where rename() reports the cause.
    if (errno == EEXIST) {
        log(LogLevel::Warning, kTag, "cannot rename %s to %s: the target exists", from.c_str(), to.c_str());
        return false;
    }
    // File systems without hard links: check, then rename.
    if (writableExists(to)) {
        log(LogLevel::Warning, kTag, "cannot rename %s to %s: the target exists", from.c_str(), to.c_str());
        return false;
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        log(LogLevel::Warning, kTag, "cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace pd
