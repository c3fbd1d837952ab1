// WebFileSystem: the browser's FileSystem. Assets are the files of the page's packages, the
// later ones streaming in while the game runs (isArriving says which are not here yet); the
// writable directory is a folder of the virtual file system that the page filled from IndexedDB,
// and every file the game writes or renames there is saved back to IndexedDB on its own, so
// settings and pictures survive a reload and no other file is touched. Installed by the web host as FileSystem::instance(); browser main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/DiskFileSystem.h"

namespace pd {

class WebFileSystem : public DiskFileSystem {
public:
    /// `writableDir` must be the folder the page filled from IndexedDB before main() ran.
    WebFileSystem(std::string assetRoot, std::string writableDir);

    bool isArriving(const std::string& name) override;
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override;
    bool renameWritable(const std::string& from, const std::string& to) override;
};

}  // namespace pd
