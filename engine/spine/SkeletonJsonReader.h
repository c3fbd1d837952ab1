// SkeletonJsonReader: reads a skeleton JSON file (the 3.8 generation, the older object form of
// skins and the 4.x key and curve forms) into SkeletonData, resolving region attachments
// against an atlas. Nothing throws out of it: a file outside the supported profile gives a
// result with a message naming the file and the field. What a sound file holds that cannot be
// played (an unknown kind of timeline, keys out of time order, a draw-order key that moves a
// slot past the list, an event key of an undeclared event) is left out, and the one warning
// line names each such field; the rest plays. Stateless; any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"

namespace pd {

struct SkeletonDataResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;    // set when data is null
    std::string warning;  // one line about what was skipped (meshes, constraints...) or left out
    bool ok() const { return data != nullptr; }
};

class SkeletonJsonReader {
public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxBones = 10000;
    static constexpr size_t kMaxSlots = 10000;
    static constexpr size_t kMaxAttachments = 20000;
    static constexpr size_t kMaxSkins = 1000;
    static constexpr size_t kMaxAnimations = 2000;
    static constexpr size_t kMaxKeys = 100000;  // all timelines of the file together
    static constexpr int kMaxDepth = 64;

    /// Parses `json` (the text of `fileName`, used in messages) against `atlas` (not null).
    static SkeletonDataResult parse(std::string_view json, const std::string& fileName,
                                    std::shared_ptr<const Atlas> atlas);
};

}  // namespace pd
