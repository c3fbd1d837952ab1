// SkeletonNode: a scene node that shows and plays one skeleton (JSON and atlas files): tracks
// of looping or one-shot animations with a time scale, their events to a listener, slots drawn
// in the animated draw order, slots found by name whose colour alpha the game sets, and a
// bounding box taken from the current pose. It advances on its per-frame update and stops
// while paused. A file that cannot be read gives an empty node that answers every call
// harmlessly. Owned by its parent; shares the parsed files through SkeletonDataCache and the
// page pictures through TextureCache. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"

namespace pd {

class SkeletonNode : public Node {
public:
    /// A skeleton from `jsonFile` and `atlasFile` (bare asset names), its units multiplied by
    /// `scale`. Never null for a bad file: that is logged once and the node stays empty.
    static SkeletonNode* createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    /// A skeleton from already loaded data (null data: an empty node).
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, float scale = 1.0f);

    const char* getClassName() const override { return "SkeletonNode"; }
    /// False for the empty node left by a file that could not be read.
    bool isLoaded() const { return skeleton_ != nullptr; }
    /// The skeleton file asked for (also when it could not be read), for dumps.
    const std::string& getFileName() const { return fileName_; }

    // --- Animation ---------------------------------------------------------------------------
    /// Plays `name` on `track` (0..7) from its start; the entry says how long one pass takes
    /// (endTime, in seconds of game time at the current time scale). Unknown names are logged
    /// once and give an entry of length 0.
    TrackEntry setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the current entry of `track` (or `delay` seconds after it started).
    TrackEntry addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTracks();
    void clearTrack(int track);
    void setTimeScale(float scale);
    /// Receives the event keys the tracks pass while the node updates (ignored when empty).
    void setEventListener(AnimationState::EventListener listener);
    float getTimeScale() const { return timeScale_; }
    /// The animation playing on `track` ("" when none), for dumps and tests.
    std::string getCurrentAnimationName(int track) const;

    // --- Slots -------------------------------------------------------------------------------
    /// The slot called exactly `name` (blanks count: "teeth  dirt"), or null. The pointer
    /// lives as long as the node.
    Slot* findSlot(const std::string& name);
    /// Sets the slot's colour alpha (0..1); it stays unless an animation keys that colour.
    /// A null slot is ignored.
    void setSlotAlpha(Slot* slot, float alpha);
    /// The slot's colour alpha; 0 for a null slot.
    float getSlotAlpha(const Slot* slot) const;

    /// Bone debug drawing; this engine draws nothing for it either way.
    void setDebugBonesEnabled(bool enabled) { debugBones_ = enabled; }
    bool getDebugBonesEnabled() const { return debugBones_; }

    // --- Node --------------------------------------------------------------------------------
    /// The box around the attachment quads of the current pose, through the node-to-parent
    /// transform; empty (at the node's position) when nothing is attached or at scale 0.
    Rect getBoundingBox() const override;
    /// The same box around the slots named in `slots` only (a part of the character, in the
    /// parent's space); empty at the node's position when none of them shows.
    Rect getPartBoundingBox(const std::vector<std::string>& slots) const;
    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

    Skeleton* getSkeleton() { return skeleton_.get(); }
    const Skeleton* getSkeleton() const { return skeleton_.get(); }
    const AnimationState* getAnimationState() const { return state_.get(); }

protected:
    SkeletonNode() = default;
    ~SkeletonNode() override;

private:
    bool initWithData(std::shared_ptr<const SkeletonData> data, float scale);
    /// Poses the bones from the tracks at their current times.
    void pose();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    /// Where an attachment's quad hides what is under it: fractions along its bottom (s) and
    /// left (t) edges, and how many texels a surface pixel may read there at most (the
    /// mipmap level its cover holds down to).
    struct Cover {
        float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
        float mostTexelsPerPixel = 0.0f;
    };
    /// Says what the quad of `attachment` (drawn at full opacity, blending normally) hides.
    void hideUnder(DrawContext& context, size_t attachment, const Quad& quad) const;

    std::vector<RefPtr<Texture>> pages_;      // one per atlas page
    std::vector<std::vector<Cover>> covers_;  // per attachment, from the page table
    std::vector<float> attachmentUVs_;        // 8 per attachment, corners as in Quad
    std::vector<Quad> quads_;                 // reused while drawing
    std::string fileName_;
    float timeScale_ = 1.0f;
    bool debugBones_ = false;
};

}  // namespace pd
