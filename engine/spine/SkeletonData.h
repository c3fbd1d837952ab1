// SkeletonData: a skeleton file as read from disk: setup-pose bones, slots in draw order, skins
// of region attachments resolved against their atlas, the declared events and the animations.
// Immutable once loaded and shared by reference counting (std::shared_ptr<const SkeletonData>)
// between the skeletons made from it; it keeps its atlas alive. Made by SkeletonJsonReader (or
// the cache in SkeletonDataCache), which reports failure. Any thread may read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/spine/Animation.h"
#include "engine/spine/Atlas.h"

namespace pd {

enum class BoneTransformMode : uint8_t {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};
enum class SlotBlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f;  // local translation, skeleton units
    float rotation = 0.0f;     // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
    float shearX = 0.0f, shearY = 0.0f;  // degrees
    BoneTransformMode transformMode = BoneTransformMode::Normal;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;  // setup tint, straight alpha
    /// The colour the dark parts of a two-colour tint take (alpha unused); black by default.
    Color4F darkColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasDarkColor = false;   // the slot is tinted in two colours
    std::string attachmentName;  // shown in the setup pose; "" for none
    SlotBlendMode blend = SlotBlendMode::Normal;
};

/// A textured quad fixed to a bone. Corner offsets are precomputed in bone space.
struct RegionAttachment {
    std::string name;  // the key under the slot
    std::string path;  // the atlas region
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;
    Color4F color;
    int region = -1;  // index into the atlas regions; -1 when the atlas lacks it (not drawn)
    int page = 0;
    /// Bone-space corners of the drawn quad: bottom-left, bottom-right, top-left, top-right.
    float offsets[8] = {};
};

struct Skin {
    std::string name;
    /// (slot index, attachment name) → index into SkeletonData::attachments(); the key is
    /// made by attachmentKey().
    std::unordered_map<std::string, int> attachments;

    static std::string attachmentKey(int slot, const std::string& name) {
        std::string key(reinterpret_cast<const char*>(&slot), sizeof slot);
        key += name;
        return key;
    }
};

class SkeletonData {
public:
    const std::string& getFileName() const { return fileName_; }
    /// The editor version string of the file ("3.8.99"); "" when absent.
    const std::string& getVersion() const { return version_; }

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<RegionAttachment>& attachments() const { return attachments_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<Animation>& animations() const { return animations_; }
    /// The events the file declares, which its animations' event keys refer to.
    const std::vector<EventData>& events() const { return events_; }
    const Atlas& atlas() const { return *atlas_; }

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    /// The attachment `name` of `slot`: looked up in skin `skin` first, then in "default".
    /// Returns an index into attachments(), or -1.
    int findAttachment(int skin, int slot, const std::string& name) const;

private:
    friend class SkeletonJsonParser;
    std::string fileName_;
    std::string version_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<RegionAttachment> attachments_;
    std::vector<Skin> skins_;
    int defaultSkin_ = -1;
    std::vector<Animation> animations_;
    std::vector<EventData> events_;
    std::shared_ptr<const Atlas> atlas_;
};

}  // namespace pd
