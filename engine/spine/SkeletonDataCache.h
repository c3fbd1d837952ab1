// SkeletonDataCache: reads each skeleton file and its atlas once (through the FileSystem) and
// shares the parsed data, so that a scene building three skeletons of one file parses once. A
// file that cannot be read or breaks the profile is logged once with the file and the field,
// and the failure is remembered too. Process-wide; game thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/spine/SkeletonJsonReader.h"

namespace pd {

class SkeletonDataCache {
public:
    static SkeletonDataCache& instance();

    /// The data of `jsonFile` with the regions of `atlasFile` (bare asset names). On failure
    /// the result has no data and says why (already logged).
    SkeletonDataResult load(const std::string& jsonFile, const std::string& atlasFile);
    /// Forgets everything (tests; a host that reloads its assets).
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    /// How many files were actually parsed since start or clear() (tests, benchmarks).
    size_t parseCount() const { return parses_; }

private:
    std::map<std::pair<std::string, std::string>, SkeletonDataResult> entries_;
    size_t parses_ = 0;
};

}  // namespace pd
