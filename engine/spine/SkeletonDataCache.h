// SkeletonDataCache: reads each skeleton file and its atlas once (through the FileSystem) and
// shares the parsed data, so that a scene building three skeletons of one file parses once. A
// file that cannot be read or breaks the profile is logged once with the file and the field,
// and the failure is remembered too. A skeleton of a scene still to come can be parsed ahead on
// a worker thread (preload; where the host has threads, else it is parsed when first loaded).
// Process-wide; game thread only (a worker only reads the files and parses).
#pragma once

#include <future>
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
    /// Starts parsing `jsonFile` with `atlasFile` off the game thread, for a load() soon after
    /// (which then waits for it if it is not done). Nothing when it is loaded or parsing already.
    void preload(const std::string& jsonFile, const std::string& atlasFile);
    /// True while a parse ahead has not finished.
    bool isParsingAhead() const;
    /// Waits for every parse ahead and keeps its result (before the file system is replaced).
    void finishPreloads();
    /// Forgets everything (tests; a host that reloads its assets), after any parse ahead ends.
    void clear() {
        pending_.clear();
        entries_.clear();
    }
    size_t size() const { return entries_.size(); }
    /// How many files were actually parsed since start or clear() (tests, benchmarks).
    size_t parseCount() const { return parses_; }

private:
    struct Parsed {
        SkeletonDataResult result;
        bool parsed = false;  // both files could be read, so a parse ran
    };
    /// Reads and parses; any thread. Counts nothing and logs nothing.
    static Parsed parseFiles(const std::string& jsonFile, const std::string& atlasFile);
    std::map<std::pair<std::string, std::string>, SkeletonDataResult> entries_;
    std::map<std::pair<std::string, std::string>, std::future<Parsed>> pending_;
    size_t parses_ = 0;
};

}  // namespace pd
