/*
 * Plays skeletal animation and draws the posed parts as textured quads. Loading prepares page
 * textures, texture coordinates and opaque covers once, in tables indexed like the atlas pages and
 * the attachments; drawing only looks them up. Each update advances the animation state and pose()
 * then rebuilds the bones, which both draw() and the bounding boxes read. A node made without data
 * has neither skeleton nor state, and its methods then do nothing or return empty values.
 */
#include "engine/scene/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"

namespace pd {
namespace {

/// Pages marked premultiplied already carry alpha in their colours, so the source factor
/// that would multiply it in again becomes One.
BlendFunc blendFor(SlotBlendMode mode, bool premultiplied) {
    const BlendFactor source = premultiplied ? BlendFactor::One : BlendFactor::SrcAlpha;
    switch (mode) {
        // Normal leaves the switch for the shared "over" result at the end.
        case SlotBlendMode::Normal: break;
        case SlotBlendMode::Additive: return {source, BlendFactor::One};
        // The source factor is the colour below, so the premultiplied flag does not matter here.
        // An opaque white texel leaves the background unchanged: 1 * dst + dst * (1 - 1) = dst.
        case SlotBlendMode::Multiply: return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
        case SlotBlendMode::Screen: return {BlendFactor::One, BlendFactor::OneMinusSrcColor};
    }
    return {source, BlendFactor::OneMinusSrcAlpha};
}

// A draw reading mipmaps picks its level from its texels per pixel, as a GPU estimates them
// (a turned quad's estimate may be this much above the true density): a cover that holds
// through level L is used while that density stays below 2^L over this.
constexpr float kDensitySlack = 1.5f;

uint8_t toByte(float v) {
    // The range checks come before the cast, so values beyond 0..1 saturate instead of wrapping.
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128.
    return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    const SkeletonDataResult result = SkeletonDataCache::instance().load(jsonFile, atlasFile);
    SkeletonNode* node = createWithData(result.data, scale);
    // The requested name is recorded even when loading gave no data, so an empty node can still
    // tell which file it was meant to show.
    if (node) node->fileName_ = jsonFile;
    return node;
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, float scale) {
    SkeletonNode* node = new (std::nothrow) SkeletonNode();
    if (!node) return nullptr;
    if (!node->init() || !node->initWithData(std::move(data), scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data, float scale) {
    // Returning true lets creation succeed, so callers get a node that draws nothing instead of
    // null.
    if (!data) return true;  // the empty node
    fileName_ = data->getFileName();
    skeleton_ = std::make_unique<Skeleton>(data);
    skeleton_->setScale(scale);
    state_ = std::make_unique<AnimationState>(data);

    const Atlas& atlas = data->atlas();
    std::vector<Size> pageSizes;
    for (const AtlasPage& page : atlas.pages()) {
        Texture* texture = TextureCache::instance().getTexture(page.name);
        if (texture && texture->isPlaceholder()) {
            // The picture's own line names the page only; this one says whose page it is.
            logOnce("atlas-page:" + atlas.fileName() + "/" + page.name, LogLevel::Warning, "skeleton",
                    "atlas \"%s\" of \"%s\": page \"%s\" cannot be loaded, its parts show a placeholder",
                    atlas.fileName().c_str(), fileName_.c_str(), page.name.c_str());
        }
        // Every page gets an entry, even without a texture, because attachments and regions refer
        // to pages by index.
        pages_.emplace_back(texture);
        // Pages that do not state their size take it from the picture.
        Size size{static_cast<float>(page.width), static_cast<float>(page.height)};
        if ((page.width <= 0 || page.height <= 0) && texture) size = texture->getContentSize();
        pageSizes.push_back(size);
    }
    const std::vector<RegionAttachment>& attachments = data->attachments();
    // Each attachment owns eight floats, a u and v for each of four corners, so attachment 3
    // starts at index 24. Those without a region keep zeros, which preserves the indexing.
    attachmentUVs_.assign(attachments.size() * 8, 0.0f);
    for (size_t i = 0; i < attachments.size(); ++i) {
        const RegionAttachment& att = attachments[i];
        if (att.region < 0) continue;
        const AtlasRegion& region = atlas.regions()[static_cast<size_t>(att.region)];
        const Size page = pageSizes[static_cast<size_t>(region.page)];
        region.computeUVs(static_cast<int>(page.width), static_cast<int>(page.height), &attachmentUVs_[i * 8]);
    }
    covers_.assign(attachments.size(), {});
    const PictureTable& table = TextureCache::instance().pictureTable();
    for (size_t i = 0; i < attachments.size(); ++i) {
        const RegionAttachment& att = attachments[i];
        if (att.region < 0) continue;
        const AtlasRegion& region = atlas.regions()[static_cast<size_t>(att.region)];
        const std::vector<PictureTable::RegionCover>* covers = table.coversOf(atlas.fileName(), region.name);
        const Texture* page = pages_[static_cast<size_t>(region.page)].get();
        // Covers describe the real picture, so they say nothing about a placeholder. The size
        // checks also protect the divisions below.
        if (!covers || !page || page->isPlaceholder() || region.width <= 0 || region.height <= 0) continue;
        const float w = static_cast<float>(region.width), h = static_cast<float>(region.height);
        for (const PictureTable::RegionCover& c : *covers) {
            // A cover beyond the region (a table made from other pictures) would hide what shows.
            if (c.x + c.width > region.width || c.y + c.height > region.height) {
                // Covers already accepted for this region are dropped too: one that does not fit
                // discredits the whole list.
                covers_[i].clear();
                break;
            }
            // Covers are stored as fractions of the region so they can be laid on the quad at any
            // size. In a 100 x 50 region, a cover at (10, 5) of 80 x 30 gives s 0.1..0.9 and t
            // 0.3..0.9.
            Cover cover;
            cover.s0 = static_cast<float>(c.x) / w;
            cover.s1 = static_cast<float>(c.x + c.width) / w;
            cover.t0 = static_cast<float>(region.height - c.y - c.height) / h;  // t runs up from the bottom
            cover.t1 = static_cast<float>(region.height - c.y) / h;
            // Without mipmaps a filter reads the first level at any size; with them, levels
            // 0..levels hold while the draw reads fewer texels per pixel than level `levels`
            // is picked for.
            const bool mipmapped =
                page->isMipmapped() || table.isMipmapped(atlas.pages()[static_cast<size_t>(region.page)].name);
            // Two levels give a limit of 4 / 1.5, about 2.67 texels per pixel; zero levels give
            // about 0.67.
            cover.mostTexelsPerPixel =
                mipmapped ? std::ldexp(1.0f, c.levels) / kDensitySlack : std::numeric_limits<float>::infinity();
            covers_[i].push_back(cover);
        }
    }
    // Posing now gives valid bounds and a drawable figure before the first update.
    pose();
    return true;
}

// Rebuilds the pose from scratch. The reset comes first, so a bone that the current animations do
// not move returns to its setup position instead of keeping an old one; world transforms come last
// because they are derived from the local values. The state needs no check of its own, as it is
// created together with the skeleton.
void SkeletonNode::pose() {
    if (!skeleton_) return;
    skeleton_->setBonesToSetupPose();
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

TrackEntry SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) return {};
    TrackEntry entry = state_->setAnimation(track, name, loop);
    // Posing at once makes the change show in the next draw and in the bounds without waiting for
    // an update, even while the node is paused.
    pose();
    return entry;
}

TrackEntry SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) return {};
    TrackEntry entry = state_->addAnimation(track, name, loop, delay);
    pose();
    return entry;
}

void SkeletonNode::clearTracks() {
    if (!state_) return;
    state_->clearTracks();
    // With no tracks left to apply, the bones fall back to the setup pose.
    pose();
}

void SkeletonNode::clearTrack(int track) {
    if (!state_) return;
    state_->clearTrack(track);
    pose();
}

void SkeletonNode::setEventListener(AnimationState::EventListener listener) {
    // An empty node has no state to hold the listener, so it is dropped.
    if (state_) state_->setEventListener(std::move(listener));
}

void SkeletonNode::setTimeScale(float scale) {
    timeScale_ = scale;
    if (state_) state_->setTimeScale(scale);
}

std::string SkeletonNode::getCurrentAnimationName(int track) const {
    const Animation* animation = state_ ? state_->getCurrent(track) : nullptr;
    return animation ? animation->getName() : std::string();
}

Slot* SkeletonNode::findSlot(const std::string& name) { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }

// A null slot is ignored, so the result of findSlot() can be passed on unchecked. The value is
// multiplied with the attachment's and the node's alpha when drawing.
void SkeletonNode::setSlotAlpha(Slot* slot, float alpha) {
    if (slot) slot->color.a = alpha;
}

float SkeletonNode::getSlotAlpha(const Slot* slot) const { return slot ? slot->color.a : 0.0f; }

namespace {

// With nothing to show or a zero scale, the box becomes a point at the node's origin in its
// parent, not an empty box at some leftover offset.
Rect boxInParent(const Node& node, const Rect& local) {
    const AffineTransform& toParent = node.getNodeToParentTransform();
    if (local.isEmpty() || node.getScaleX() == 0.0f || node.getScaleY() == 0.0f) {
        return Rect{toParent.apply(Vec2{}), Size{}};
    }
    return toParent.apply(local);
}

}  // namespace

// Covers the skeleton's current pose only; child nodes do not widen it.
Rect SkeletonNode::getBoundingBox() const {
    return boxInParent(*this, skeleton_ ? skeleton_->computeBounds() : Rect());
}

Rect SkeletonNode::getPartBoundingBox(const std::vector<std::string>& slots) const {
    return boxInParent(*this, skeleton_ ? skeleton_->computeBounds(slots) : Rect());
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Without this request the per-frame update would not run and the animation would stand still.
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    if (!state_ || isPaused()) return;
    state_->update(dt);
    pose();
}

void SkeletonNode::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!skeleton_ || !context.renderer || getOpacity() == 0) return;
    const SkeletonData& data = skeleton_->data();
    const std::vector<RegionAttachment>& attachments = data.attachments();
    const Color3B tint = getColor();
    const float nodeR = tint.r / 255.0f, nodeG = tint.g / 255.0f, nodeB = tint.b / 255.0f;
    const float nodeA = getOpacity() / 255.0f;

    // Consecutive slots with the same page and blend go out in one submission.
    const Texture* batchTexture = nullptr;
    BlendFunc batchBlend;
    quads_.clear();
    // Sends the queued quads with the texture and blend they were collected under, so it must run
    // before either batch value changes. An empty queue submits nothing, which covers the first
    // slot.
    auto flush = [&]() {
        if (!quads_.empty()) context.renderer->submitQuads(batchTexture, batchBlend, quads_.data(), quads_.size());
        quads_.clear();
    };

    float corners[8];
    const std::vector<Slot>& slots = skeleton_->slots();
    for (const int i : skeleton_->drawOrder()) {
        const Slot& slot = slots[static_cast<size_t>(i)];
        // This check comes before slot.attachment is used as an index, so slots without a quad
        // never reach the tables.
        if (!skeleton_->computeQuad(i, corners)) continue;
        const RegionAttachment& att = attachments[static_cast<size_t>(slot.attachment)];
        const float alpha = slot.color.a * att.color.a * nodeA;
        if (alpha <= 0.0f) continue;
        const bool premultiplied = data.atlas().pages()[static_cast<size_t>(att.page)].premultipliedAlpha;
        // Premultiplied pages blend with a source factor of One, so fading has to scale the colour
        // as well. White at alpha 0.5 becomes (128, 128, 128, 128) there, but (255, 255, 255, 128)
        // on a straight alpha page.
        const float rgbScale = premultiplied ? alpha : 1.0f;
        const Color4B color{toByte(slot.color.r * att.color.r * nodeR * rgbScale),
                            toByte(slot.color.g * att.color.g * nodeG * rgbScale),
                            toByte(slot.color.b * att.color.b * nodeB * rgbScale), toByte(alpha)};
        const Texture* texture = pages_[static_cast<size_t>(att.page)].get();
        const BlendFunc blend = blendFor(slot.data->blend, premultiplied);
        if (texture != batchTexture || blend != batchBlend) {
            flush();
            batchTexture = texture;
            batchBlend = blend;
        }
        const float* uv = &attachmentUVs_[static_cast<size_t>(slot.attachment) * 8];
        QuadVertex v[4];
        for (int k = 0; k < 4; ++k) {
            // Corner k takes entries 2k and 2k + 1 from both arrays, so positions and texture
            // coordinates must list the corners in the same order as Quad's members.
            const Vec2 p = nodeToWorld.apply(Vec2{corners[2 * k], corners[2 * k + 1]});
            v[k] = QuadVertex{p.x, p.y, color, uv[2 * k], uv[2 * k + 1]};
        }
        const Quad quad{v[0], v[1], v[2], v[3]};
        // Only an attachment at full opacity drawn "over" replaces what is below it with its
        // opaque pixels; the slots queued before it go out first, so it hides them too.
        if (!covers_[static_cast<size_t>(slot.attachment)].empty() && color.a == 255 &&
            slot.data->blend == SlotBlendMode::Normal) {
            flush();
            hideUnder(context, static_cast<size_t>(slot.attachment), quad);
        }
        // The quad is queued after its cover was reported, because the cover applies to what was
        // submitted earlier and not to the quad itself.
        quads_.push_back(quad);
    }
    flush();
}

// Reports the opaque areas of one attachment to the renderer, leaving out covers that may not hold
// at the size drawn. A 200 x 100 region shown on 100 x 50 pixels reads 2 texels per pixel: a limit
// of 2.67 passes, one of 1.33 is skipped.
void SkeletonNode::hideUnder(DrawContext& context, size_t attachment, const Quad& quad) const {
    const RegionAttachment& att = skeleton_->data().attachments()[attachment];
    const AtlasRegion& region = skeleton_->data().atlas().regions()[static_cast<size_t>(att.region)];
    // Texels per surface pixel along each side of the quad; the larger one picks the level.
    const float across = std::hypot(quad.br.x - quad.bl.x, quad.br.y - quad.bl.y) * context.pixelsPerUnit;
    const float up = std::hypot(quad.tl.x - quad.bl.x, quad.tl.y - quad.bl.y) * context.pixelsPerUnit;
    // A quad squeezed to a line hides nothing and would divide by zero below; written this way,
    // the test also rejects NaN.
    if (!(across > 0.0f) || !(up > 0.0f)) return;
    const float density = std::max(static_cast<float>(region.width) / across, static_cast<float>(region.height) / up);
    for (const Cover& cover : covers_[attachment]) {
        if (!(density <= cover.mostTexelsPerPixel)) continue;
        // The fractions are applied to the quad as posed, so the hidden area follows the part's
        // movement.
        context.renderer->hideUnder(uprightInside(pieceOf(quad, cover.s0, cover.s1, cover.t0, cover.t1)));
    }
}

}  // namespace pd
