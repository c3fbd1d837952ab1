/*
 * Looks up skeleton parts by name. Bones, slots, skins and animations are scanned in order and the
 * first match wins, while attachments are found through a keyed map in each skin.
 */
#include "engine/spine/SkeletonData.h"

namespace pd {

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSkin(const std::string& name) const {
    for (size_t i = 0; i < skins_.size(); ++i) {
        if (skins_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations_) {
        if (a.getName() == name) return &a;
    }
    return nullptr;
}

int SkeletonData::findAttachment(int skin, int slot, const std::string& name) const {
    if (slot < 0) return -1;
    const std::string key = Skin::attachmentKey(slot, name);
    // The given skin wins and the default skin fills its gaps. A skin of -1 is skipped by the
    // range test, so the search then covers just the default.
    for (const int s : {skin, defaultSkin_}) {
        if (s < 0 || static_cast<size_t>(s) >= skins_.size()) continue;
        const auto& attachments = skins_[static_cast<size_t>(s)].attachments;
        const auto it = attachments.find(key);
        if (it != attachments.end()) return it->second;
    }
    return -1;
}

}  // namespace pd
