#include "engine/spine/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace pd {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones().size());
    slots_.resize(data_->slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots()[i];
        slots_[i].index = static_cast<int>(i);
    }
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
    const std::vector<BoneData>& setup = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const BoneData& s = setup[i];
        b.x = s.x;
        b.y = s.y;
        b.rotation = s.rotation;
        b.scaleX = s.scaleX;
        b.scaleY = s.scaleY;
        b.shearX = s.shearX;
        b.shearY = s.shearY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachmentName.empty()
                              ? -1
                              : data_->findAttachment(skin_, slot.index, slot.data->attachmentName);
    }
}

void Skeleton::updateWorldTransform() {
    const std::vector<BoneData>& setup = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const float rx = (b.rotation + b.shearX) * kDegToRad;
        const float ry = (b.rotation + 90.0f + b.shearY) * kDegToRad;
        const float la = std::cos(rx) * b.scaleX, lb = std::cos(ry) * b.scaleY;
        const float lc = std::sin(rx) * b.scaleX, ld = std::sin(ry) * b.scaleY;
        const int parent = setup[i].parent;
        float pa = scale_, pb = 0.0f, pc = 0.0f, pd = scale_, px = 0.0f, py = 0.0f;
        if (parent >= 0) {
            const Bone& p = bones_[static_cast<size_t>(parent)];
            pa = p.a;
            pb = p.b;
            pc = p.c;
            pd = p.d;
            px = p.worldX;
            py = p.worldY;
        }
        b.worldX = pa * b.x + pb * b.y + px;
        b.worldY = pc * b.x + pd * b.y + py;
        if (setup[i].transformMode == BoneTransformMode::OnlyTranslation) {
            b.a = la * scale_;
            b.b = lb * scale_;
            b.c = lc * scale_;
            b.d = ld * scale_;
        } else {
            // The other inheritance modes are read as normal inheritance (logged at load).
            b.a = pa * la + pb * lc;
            b.b = pa * lb + pb * ld;
            b.c = pc * la + pd * lc;
            b.d = pc * lb + pd * ld;
        }
    }
}

Slot* Skeleton::findSlot(const std::string& name) {
    const int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
    slots_[static_cast<size_t>(slot)].attachment = name.empty() ? -1 : data_->findAttachment(skin_, slot, name);
}

bool Skeleton::setSkin(const std::string& name) {
    const int skin = data_->findSkin(name);
    if (skin < 0) return false;
    skin_ = skin;
    return true;
}

bool Skeleton::computeQuad(int slot, float out[8]) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return false;
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.attachment < 0) return false;
    const RegionAttachment& att = data_->attachments()[static_cast<size_t>(s.attachment)];
    if (att.region < 0) return false;
    const Bone& b = bones_[static_cast<size_t>(s.data->bone)];
    for (int i = 0; i < 4; ++i) {
        const float ox = att.offsets[2 * i], oy = att.offsets[2 * i + 1];
        out[2 * i] = b.a * ox + b.b * oy + b.worldX;
        out[2 * i + 1] = b.c * ox + b.d * oy + b.worldY;
    }
    return true;
}

namespace {

/// Grows a box around the four corners of a quad.
struct BoxGrower {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    void add(const float q[8]) {
        for (int k = 0; k < 4; ++k) {
            const float x = q[2 * k], y = q[2 * k + 1];
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            } else {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    Rect box() const { return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect(); }
};

}  // namespace

Rect Skeleton::computeBounds() const {
    BoxGrower grower;
    float q[8];
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (computeQuad(static_cast<int>(i), q)) grower.add(q);
    }
    return grower.box();
}

Rect Skeleton::computeBounds(const std::vector<std::string>& names) const {
    BoxGrower grower;
    float q[8];
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData* data = slots_[i].data;
        if (!data || std::find(names.begin(), names.end(), data->name) == names.end()) continue;
        if (computeQuad(static_cast<int>(i), q)) grower.add(q);
    }
    return grower.box();
}

}  // namespace pd
