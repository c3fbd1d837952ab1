// Skeleton: one posed instance of a SkeletonData: the bones' current local values and world
// transforms, each slot's colours and attachment, and the order the slots are drawn in. Owned
// by value by whoever draws it (a SkeletonNode); keeps its data alive through the shared
// pointer. Skeleton space is y up with counter-clockwise rotation, scaled by the skeleton
// scale. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/spine/SkeletonData.h"

namespace pd {

struct Bone {
    // Current local pose (setup pose plus whatever the animations key).
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    // World transform: p_world = (a·px + b·py + worldX, c·px + d·py + worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
};

struct Slot {
    const SlotData* data = nullptr;
    int index = 0;
    /// The slot's tint. Stays as the game sets it unless a playing animation keys this colour.
    Color4F color;
    /// The dark colour of a two-colour tint, for a renderer that draws one (see SlotData).
    Color4F darkColor{0.0f, 0.0f, 0.0f, 1.0f};
    int attachment = -1;  // index into SkeletonData::attachments(), -1 when nothing is shown
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    /// Uniform factor from skeleton units to the owner's units.
    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }

    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setToSetupPose() {
        setBonesToSetupPose();
        setSlotsToSetupPose();
    }
    /// Recomputes every bone's world transform from its local pose, parents first, each as
    /// much of its parent's as its inheritance mode takes.
    void updateWorldTransform();

    /// Slot indices in the order they are drawn, back to front.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    /// Draws the slots in `order` (every slot index once); empty for the setup order.
    void setDrawOrder(const std::vector<int>& order);

    Slot* findSlot(const std::string& name);
    int findBone(const std::string& name) const { return data_->findBone(name); }
    /// Shows attachment `name` in slot `slot` (looked up in the active skin, then "default");
    /// "" or an unknown name hides the slot's attachment.
    void setAttachment(int slot, const std::string& name);
    /// Chooses the skin searched before "default"; false when there is no such skin.
    bool setSkin(const std::string& name);

    /// The drawn quad of slot `slot` in skeleton space (bottom-left, bottom-right, top-left,
    /// top-right as x, y pairs). False when the slot shows no drawable region.
    bool computeQuad(int slot, float out[8]) const;
    /// The axis-aligned box around every drawable quad; empty (size 0) when there is none.
    Rect computeBounds() const;
    /// The same box around the quads of the slots named in `names` only (a part of the
    /// character, such as its body and head); empty when none of them shows anything.
    Rect computeBounds(const std::vector<std::string>& names) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    int skin_ = -1;
    float scale_ = 1.0f;
};

}  // namespace pd
