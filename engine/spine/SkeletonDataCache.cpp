#include "engine/spine/SkeletonDataCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace pd {

SkeletonDataCache& SkeletonDataCache::instance() {
    static SkeletonDataCache cache;
    return cache;
}

SkeletonDataResult SkeletonDataCache::load(const std::string& jsonFile, const std::string& atlasFile) {
    const auto key = std::make_pair(jsonFile, atlasFile);
    const auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;

    SkeletonDataResult result;
    FileSystem& fs = FileSystem::instance();
    const auto atlasBytes = fs.readAsset(atlasFile);
    const auto jsonBytes = atlasBytes ? fs.readAsset(jsonFile) : std::nullopt;
    if (!atlasBytes) {
        result.error = atlasFile + ": cannot be read";
    } else if (!jsonBytes) {
        result.error = jsonFile + ": cannot be read";
    } else {
        ++parses_;
        const std::string_view atlasText(reinterpret_cast<const char*>(atlasBytes->data()), atlasBytes->size());
        AtlasResult atlas = Atlas::parse(atlasText, atlasFile);
        if (!atlas.ok()) {
            result.error = atlas.error;
        } else {
            const std::string_view jsonText(reinterpret_cast<const char*>(jsonBytes->data()), jsonBytes->size());
            result = SkeletonJsonReader::parse(jsonText, jsonFile, atlas.atlas);
        }
    }
    if (!result.ok()) {
        log(LogLevel::Error, "skeleton", "%s", result.error.c_str());
    } else if (!result.warning.empty()) {
        log(LogLevel::Warning, "skeleton", "%s", result.warning.c_str());
    }
    entries_[key] = result;
    return result;
}

}  // namespace pd
