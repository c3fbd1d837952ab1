// WebFileSystem: the browser's FileSystem. Assets are the files preloaded with the page; the
// writable directory is an IndexedDB-backed folder of the virtual file system, and every
// successful change to it is written back to IndexedDB, so settings and pictures survive a
// reload. Installed by the web host as FileSystem::instance(); browser main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/DiskFileSystem.h"

namespace pd {

class WebFileSystem : public DiskFileSystem {
public:
    /// `writableDir` must be the mount point of the IndexedDB folder, already synced in.
    WebFileSystem(std::string assetRoot, std::string writableDir);

    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override;
    bool renameWritable(const std::string& from, const std::string& to) override;
};

}  // namespace pd
