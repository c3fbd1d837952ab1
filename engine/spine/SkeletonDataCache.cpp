/*
 * Loads skeletons on demand or ahead of time and remembers each outcome under its pair of file
 * names. preload hands parseFiles to a worker and keeps the future in pending_; load answers from
 * entries_, else collects that future, else parses on the spot, and then stores the result. The
 * worker touches neither map nor the counter, so they need no lock as long as the public calls
 * stay on one thread.
 */
#include "engine/spine/SkeletonDataCache.h"

#include <chrono>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace pd {

SkeletonDataCache& SkeletonDataCache::instance() {
    static SkeletonDataCache cache;
    return cache;
}

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;  // a browser build without threads parses on first use
#else
constexpr bool kWorkerThread = true;
#endif

}  // namespace

// The skeleton file is read only once the atlas could be. `parsed` turns true before either text
// is parsed, so a malformed file still counts as a parse.
SkeletonDataCache::Parsed SkeletonDataCache::parseFiles(const std::string& jsonFile, const std::string& atlasFile) {
    Parsed parsed;
    SkeletonDataResult& result = parsed.result;
    FileSystem& fs = FileSystem::instance();
    const auto atlasBytes = fs.readAsset(atlasFile);
    const auto jsonBytes = atlasBytes ? fs.readAsset(jsonFile) : std::nullopt;
    if (!atlasBytes) {
        result.error = atlasFile + ": cannot be read";
    } else if (!jsonBytes) {
        result.error = jsonFile + ": cannot be read";
    } else {
        parsed.parsed = true;
        // The views point into the byte buffers, which must live until both parses are done.
        const std::string_view atlasText(reinterpret_cast<const char*>(atlasBytes->data()), atlasBytes->size());
        AtlasResult atlas = Atlas::parse(atlasText, atlasFile);
        if (!atlas.ok()) {
            result.error = atlas.error;
        } else {
            const std::string_view jsonText(reinterpret_cast<const char*>(jsonBytes->data()), jsonBytes->size());
            result = SkeletonJsonReader::parse(jsonText, jsonFile, atlas.atlas);
        }
    }
    return parsed;
}

void SkeletonDataCache::preload(const std::string& jsonFile, const std::string& atlasFile) {
    if (!kWorkerThread) return;
    // Files still on their way are parsed when first used, not remembered as unreadable.
    FileSystem& fs = FileSystem::instance();
    if (fs.isArriving(jsonFile) || fs.isArriving(atlasFile)) return;
    const auto key = std::make_pair(jsonFile, atlasFile);
    if (entries_.count(key) || pending_.count(key)) return;
    try {
        // std::async copies both names, so the caller's strings may go away while the worker runs.
        pending_[key] = std::async(std::launch::async, &SkeletonDataCache::parseFiles, jsonFile, atlasFile);
    } catch (const std::system_error&) {
        // An empty future left under this key would make load call get() on it.
        pending_.erase(key);  // no thread to be had: parsed on first use instead
    }
}

bool SkeletonDataCache::isParsingAhead() const {
    for (const auto& entry : pending_) {
        // A zero wait only asks for the state and does not block.
        if (entry.second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    }
    return false;
}

void SkeletonDataCache::finishPreloads() {
    std::vector<std::pair<std::string, std::string>> keys;
    // The keys are copied first because load erases from pending_, which would break a loop over
    // it.
    for (const auto& entry : pending_) keys.push_back(entry.first);
    for (const auto& key : keys) load(key.first, key.second);
}

SkeletonDataResult SkeletonDataCache::load(const std::string& jsonFile, const std::string& atlasFile) {
    const auto key = std::make_pair(jsonFile, atlasFile);
    const auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;

    Parsed parsed;
    auto ahead = pending_.find(key);
    if (ahead != pending_.end()) {
        // get() waits for the worker and can be called once, so the entry is erased right after.
        parsed = ahead->second.get();
        pending_.erase(ahead);
    } else {
        parsed = parseFiles(jsonFile, atlasFile);
    }
    if (parsed.parsed) ++parses_;
    const SkeletonDataResult& result = parsed.result;
    if (!result.ok()) {
        log(LogLevel::Error, "skeleton", "%s", result.error.c_str());
    } else if (!result.warning.empty()) {
        log(LogLevel::Warning, "skeleton", "%s", result.warning.c_str());
    }
    // Failures are stored too, so a later load returns the same error without reading or logging
    // again.
    entries_[key] = result;
    return result;
}

}  // namespace pd
