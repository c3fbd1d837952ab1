// A DiskFileSystem on a test's directory whose n-th write, sync, rename or close fails (EIO,
// or ENOSPC for a write), as a full disk or a failing card would: the I/O-fault sweeps run a
// batch of writes once for every such point and check what the directory holds afterwards.
// Counted across threads (a photo is written on one of its own).
#pragma once

#include <atomic>
#include <cerrno>
#include <string>

#include "engine/platform/DiskFileSystem.h"

namespace pdtest {

class FailingFileSystem : public pd::DiskFileSystem {
public:
    enum class Operation { Write, Sync, Rename, Close };

    /// Fails the `n`-th call (from 1) of `operation`; 0 fails none and only counts.
    FailingFileSystem(const std::string& dir, Operation operation, int n)
        : pd::DiskFileSystem(dir, dir), operation_(operation), failAt_(n) {}

    /// True once the chosen call was reached and failed: a sweep goes on to the next n until
    /// a run in which it is not.
    bool failed() const { return failed_; }
    /// Calls of the chosen operation so far.
    int calls() const { return calls_; }

protected:
    ssize_t writeSome(int fd, const void* data, size_t size) override {
        if (fails(Operation::Write, ENOSPC)) return -1;
        return pd::DiskFileSystem::writeSome(fd, data, size);
    }
    int syncFile(int fd) override { return fails(Operation::Sync, EIO) ? -1 : pd::DiskFileSystem::syncFile(fd); }
    int closeFile(int fd) override {
        if (!fails(Operation::Close, EIO)) return pd::DiskFileSystem::closeFile(fd);
        pd::DiskFileSystem::closeFile(fd);  // as on Linux, the descriptor is gone all the same
        errno = EIO;
        return -1;
    }
    int renameFile(const std::string& from, const std::string& to) override {
        return fails(Operation::Rename, EIO) ? -1 : pd::DiskFileSystem::renameFile(from, to);
    }

private:
    bool fails(Operation operation, int error) {
        if (operation != operation_ || ++calls_ != failAt_) return false;
        failed_ = true;
        errno = error;
        return true;
    }

    Operation operation_;
    int failAt_;
    std::atomic<int> calls_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace pdtest
