// DiskFileSystem: the FileSystem of the desktop and headless hosts, on two directories of the
// local disk: a read-only asset root and a writable directory, both fixed at construction.
// Owned by FileSystem::instance() once installed; game thread only, except that a picture may
// be written atomically from one other thread while the game thread writes another file.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/FileSystem.h"

namespace pd {

class DiskFileSystem : public FileSystem {
public:
    /// `assetRoot` and `writableDir` may end in '/' or not. The writable directory is created
    /// (with its parents) on first use, not here.
    DiskFileSystem(std::string assetRoot, std::string writableDir);

    /// The user's data directory for the game: $XDG_DATA_HOME/puppyday when that is an
    /// absolute path, otherwise ~/.local/share/puppyday. Ends in '/'. Touches nothing on disk.
    static std::string defaultWritableDirectory();

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override;
    bool assetExists(const std::string& name) override;
    std::string getWritablePath() override;
    std::optional<std::vector<uint8_t>> readWritable(const std::string& name) override;
    /// Writes a hidden temporary file beside the target, flushes it to the disk, renames it
    /// over the target and flushes the directory. Temporary files left by an earlier crash
    /// are removed on the next write of the same name.
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override;
    /// Never replaces an existing `to`: returns false (logged) when it exists.
    bool renameWritable(const std::string& from, const std::string& to) override;
    bool writableExists(const std::string& name) override;

    /// Test seam for crash safety: the next writeWritableAtomically writes only the first
    /// `bytes` bytes of its temporary file and returns false before the rename, as if the
    /// process had died there. The temporary file stays behind, as it would after a crash.
    void simulateCrashAfterBytes(size_t bytes) { crashAfterBytes_ = bytes; }

    /// The prefix of the temporary files written for `name` (for tests and clean-up).
    static std::string temporaryPrefix(const std::string& name);

protected:
    // The system calls an atomic write makes, one place each, so a test file system can make
    // any one of them fail (as a full disk or a failing card would) and see what is left.
    virtual ssize_t writeSome(int fd, const void* data, size_t size);
    virtual int syncFile(int fd);  // the temporary file's contents, then the directory
    virtual int closeFile(int fd);
    virtual int renameFile(const std::string& from, const std::string& to);

private:
    bool writeAll(int fd, const uint8_t* data, size_t size);
    bool ensureWritableDirectory();
    void removeLeftoverTemporaries(const std::string& name);

    std::string assetRoot_;
    std::string writableDir_;
    std::atomic<bool> writableDirReady_{false};
    std::atomic<unsigned> temporaryCounter_{0};
    std::optional<size_t> crashAfterBytes_;
};

}  // namespace pd
