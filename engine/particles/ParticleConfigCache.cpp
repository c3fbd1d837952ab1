/*
 * Loads particle plists on demand and keeps each outcome by file name, so a repeated load is a map
 * lookup. A first load passes the asset's bytes through PlistReader::parse() and
 * ParticleConfig::fromPlist(), and an error at either stage lands in the same result.
 */
#include "engine/particles/ParticleConfigCache.h"

#include "engine/base/Log.h"
#include "engine/particles/PlistReader.h"
#include "engine/platform/FileSystem.h"

namespace pd {

ParticleConfigCache& ParticleConfigCache::instance() {
    static ParticleConfigCache cache;
    return cache;
}

ParticleConfigResult ParticleConfigCache::load(const std::string& fileName) {
    const auto found = entries_.find(fileName);
    if (found != entries_.end()) return found->second;

    ParticleConfigResult result;
    const auto bytes = FileSystem::instance().readAsset(fileName);
    if (!bytes) {
        result.error = fileName + ": cannot be read";
    } else {
        // The view borrows from `bytes`, which stays alive until the parse is over.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        PlistResult plist = PlistReader::parse(text, fileName);
        if (!plist.ok())
            result.error = plist.error;
        else
            result = ParticleConfig::fromPlist(*plist.root, fileName);
    }
    if (!result.ok()) {
        log(LogLevel::Error, "particles", "%s", result.error.c_str());
    } else if (!result.warning.empty()) {
        log(LogLevel::Warning, "particles", "%s", result.warning.c_str());
    }
    // Failures are stored too, so a bad file is not read again until clear().
    entries_[fileName] = result;
    return result;
}

}  // namespace pd
