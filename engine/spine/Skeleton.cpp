/*
 * Turns local bone values and slot states into quads in skeleton space. Callers change the values
 * in bones_ and slots_, updateWorldTransform combines each bone with its parent's matrix, and
 * computeQuad puts the corner offsets of a slot's attachment through its bone's matrix; the bounds
 * functions collect those quads. Quads and bounds use the matrices as the last
 * updateWorldTransform left them, so it has to run again after a change of pose or scale. A newly
 * chosen skin affects only the attachment lookups made after it.
 */
#include "engine/spine/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace pd {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
}  // namespace

// `data` must not be null, as it is dereferenced at once. The slots point into the data's own slot
// list, which data_ keeps alive. Those pointers are set before setToSetupPose because it reads
// them.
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
        slot.darkColor = slot.data->darkColor;
        // The name is looked up again in the current skin, so calling this after setSkin brings
        // the new skin's pictures into the slots.
        slot.attachment = slot.data->attachmentName.empty()
                              ? -1
                              : data_->findAttachment(skin_, slot.index, slot.data->attachmentName);
    }
    // With slots present, an empty list has the wrong length, which makes setDrawOrder fall back
    // to the setup order.
    setDrawOrder({});
}

void Skeleton::updateWorldTransform() {
    const std::vector<BoneData>& setup = data_->bones();
    // One forward pass is enough: the reader accepts only parents that come earlier in the list,
    // so the parent's matrix has already been renewed in this pass.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const int parent = setup[i].parent;
        // A root bone takes the skeleton scale as its parent matrix, which is how the scale
        // reaches its descendants.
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
        // The position goes through the parent's full matrix whatever the mode; the switch below
        // decides only the 2x2 part.
        b.worldX = pa * b.x + pb * b.y + px;
        b.worldY = pc * b.x + pd * b.y + py;

        // The bone's own 2x2 matrix at `rotation`: its scale and shear, turned.
        auto local = [&b](float rotation, float out[4]) {
            const float rx = (rotation + b.shearX) * kDegToRad;
            const float ry = (rotation + 90.0f + b.shearY) * kDegToRad;
            out[0] = std::cos(rx) * b.scaleX;
            out[1] = std::cos(ry) * b.scaleY;
            out[2] = std::sin(rx) * b.scaleX;
            out[3] = std::sin(ry) * b.scaleY;
        };
        // What the bone takes of its parent, as a matrix its local one is multiplied by.
        float l[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        float ia = pa, ib = pb, ic = pc, id = pd;
        switch (setup[i].transformMode) {
            case BoneTransformMode::Normal: local(b.rotation, l); break;
            case BoneTransformMode::OnlyTranslation:
                local(b.rotation, l);
                ia = id = scale_;
                ib = ic = 0.0f;
                break;
            case BoneTransformMode::NoRotationOrReflection: {
                // The parent's scale along its own x axis and across it, unsigned, with its
                // turn taken back out of the bone's rotation: the parent scales the bone in
                // the parent's directions but neither turns nor mirrors it.
                const float lengthSq = pa * pa + pc * pc;
                // Example: a parent turned 90° with scales 2 and 3 has pa 0, pb -3, pc 2, pd 0, so
                // angle is 90°, sx 2 and sy 3. A bone at rotation 0 then ends with a = 3, d = 2
                // and b = c = 0: upright, but stretched along the parent's turned axes.
                float angle = 0.0f, sx = 0.0f, sy = 0.0f;
                if (lengthSq > 1e-8f) {
                    angle = std::atan2(pc, pa);
                    sx = std::sqrt(lengthSq);
                    sy = std::fabs(pa * pd - pb * pc) / sx;
                } else {
                    angle = std::atan2(pd, pb) - 0.5f * kPi;  // only the y axis has a length
                    sy = std::sqrt(pb * pb + pd * pd);
                }
                local(b.rotation - angle / kDegToRad, l);
                const float cs = std::cos(angle), sn = std::sin(angle);
                ia = cs * sx;
                ib = -sn * sy;
                ic = sn * sx;
                id = cs * sy;
                break;
            }
            case BoneTransformMode::NoScale:
            case BoneTransformMode::NoScaleOrReflection: {
                // The bone's direction as the parent turns it, at length 1, and the y axis
                // square to it (mirrored under noScale when the parent mirrors); the bone's own
                // scale and shear then apply at the skeleton's scale.
                const float r = b.rotation * kDegToRad;
                // The bone's x direction is sent through the parent matrix and then cut to length
                // 1, which keeps the turn and drops the scale.
                float za = pa * std::cos(r) + pb * std::sin(r);
                float zc = pc * std::cos(r) + pd * std::sin(r);
                const float length = std::sqrt(za * za + zc * zc);
                if (length > 1e-5f) {
                    za /= length;
                    zc /= length;
                } else {
                    // A parent that flattens this direction leaves a zero matrix, so the bone's
                    // quads shrink to a point instead of being divided by zero.
                    za = zc = 0.0f;
                }
                const bool mirrored = setup[i].transformMode == BoneTransformMode::NoScale && pa * pd - pb * pc < 0.0f;
                const float side = mirrored ? -1.0f : 1.0f;
                // The rotation is already in za and zc, so the local matrix is built at 0°; using
                // b.rotation here would turn the bone twice.
                local(0.0f, l);
                ia = za * scale_;
                ib = -zc * side * scale_;
                ic = zc * scale_;
                id = za * side * scale_;
                break;
            }
        }
        b.a = ia * l[0] + ib * l[2];
        b.b = ia * l[1] + ib * l[3];
        b.c = ic * l[0] + id * l[2];
        b.d = ic * l[1] + id * l[3];
    }
}

// Only the length is checked, not the indices. A list of any other length gives the setup order 0,
// 1, 2 and so on.
void Skeleton::setDrawOrder(const std::vector<int>& order) {
    if (order.size() == slots_.size()) {
        drawOrder_.assign(order.begin(), order.end());
        return;
    }
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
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

// When this returns false, `out` is left untouched. Example: offset (-10, -5) on a bone with a = d
// = 2, b = c = 0 at (100, 50) gives (80, 40).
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
            // The first corner sets all four limits. Growing from the initial zeros would pull the
            // origin into the box of a character standing far from it.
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
        // Names that match no slot have no effect, and a matching slot counts only while
        // computeQuad finds something to draw.
        if (!data || std::find(names.begin(), names.end(), data->name) == names.end()) continue;
        if (computeQuad(static_cast<int>(i), q)) grower.add(q);
    }
    return grower.box();
}

}  // namespace pd
