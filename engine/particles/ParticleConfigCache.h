// ParticleConfigCache: reads each particle plist once (through the FileSystem) and shares the
// emitter definition between the systems made from it; scenes start the same burst many times.
// A file that cannot be read or parsed is logged once with its name and line or key, and the
// failure is remembered. Process-wide; game thread only.
#pragma once

#include <map>
#include <string>

#include "engine/particles/ParticleConfig.h"

namespace pd {

class ParticleConfigCache {
public:
    static ParticleConfigCache& instance();

    /// The emitter definition in the plist `fileName` (a bare asset name); on failure the
    /// result has no config and says why (already logged).
    ParticleConfigResult load(const std::string& fileName);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    std::map<std::string, ParticleConfigResult> entries_;
};

}  // namespace pd
