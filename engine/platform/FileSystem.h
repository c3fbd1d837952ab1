// FileSystem: where the game's files live. Assets are read-only and found by bare name under
// the asset root ("V1BG.png"); the writable directory holds the settings and saved pictures.
// Each host installs one at start-up (FileSystem::setInstance); the engine reads it through
// FileSystem::instance(). Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pd {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The installed file system (a DiskFileSystem on the engine's default asset root if the
    /// host installed none).
    static FileSystem& instance();
    /// Installs `fs` for the whole process; returns the previous one.
    static std::unique_ptr<FileSystem> setInstance(std::unique_ptr<FileSystem> fs);

    /// Reads the whole asset `name` (a bare name, never a path). Empty optional when missing.
    virtual std::optional<std::vector<uint8_t>> readAsset(const std::string& name) = 0;
    virtual bool assetExists(const std::string& name) = 0;
    /// True while the asset `name` is still on its way (a host that streams its assets in after
    /// the game has started); it is missing until then. False on every host that has them all.
    virtual bool isArriving(const std::string& /*name*/) { return false; }

    /// The writable directory, ending in '/'; created when missing.
    virtual std::string getWritablePath() = 0;
    /// Reads a file of the writable directory by its bare name.
    virtual std::optional<std::vector<uint8_t>> readWritable(const std::string& name) = 0;
    /// Replaces a file of the writable directory atomically: after a crash at any point the
    /// file holds either its old or its new contents. Returns false on failure (logged).
    virtual bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    /// Renames a file of the writable directory (used to set a corrupt file aside). Never
    /// replaces an existing `to`: returns false (logged) when it exists.
    virtual bool renameWritable(const std::string& from, const std::string& to) = 0;
    virtual bool writableExists(const std::string& name) = 0;
};

/// True when `name` is a bare file name: not empty, no '/', '\\', NUL, and not "." or "..".
/// Every FileSystem refuses other names, so no caller can reach outside its directories.
bool isBareFileName(const std::string& name);

}  // namespace pd
