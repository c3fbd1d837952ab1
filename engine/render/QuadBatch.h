// QuadBatch: the quads of one frame (or one off-screen pass) grouped into draw calls. The
// batching rule every renderer shares: consecutive quads with the same texture and blend go
// out in one draw call, up to kMaxQuadsPerDraw (16-bit indices). Three things keep quads in the
// draw call before them that would otherwise start one: a picture with a copy on the page
// being drawn is drawn from that copy; plain colour and flat pictures sample the page's white
// texel (their colour goes into the vertices); and additive quads are drawn in the "over"
// call, marked by kAdditiveU added to their u, which the GL renderer's shaders read (over and
// additive differ only in how much of the destination stays, so one blend state serves both
// when the shader writes premultiplied colour). Two things keep pixels from being filled that
// would not show: a shade (plain colour over the whole area) becomes a colour map of the runs
// below it instead of a quad, and quads hidden under a later opaque quad are cut away at the
// end of the frame (hideCovered). Its storage only grows, so
// a steady scene writes its quads into memory it had last frame. Owned by a renderer; game
// thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace pd {

/// A map of straight colour (0..1), c × keep + add, that a renderer applies to every texel of a
/// run before blending it: what a quad of plain colour drawn over the whole area afterwards
/// would have made of the run's pixels. Additive light takes keep only (its add would count
/// once for each glow).
struct ColourMap {
    float keep = 1.0f;
    float add[3] = {0.0f, 0.0f, 0.0f};
    bool isIdentity() const { return keep == 1.0f && add[0] == 0.0f && add[1] == 0.0f && add[2] == 0.0f; }
    /// This map, then `after`.
    ColourMap then(const ColourMap& after) const {
        ColourMap m;
        m.keep = keep * after.keep;
        for (int i = 0; i < 3; ++i) m.add[i] = add[i] * after.keep + after.add[i];
        return m;
    }
    bool operator==(const ColourMap& o) const {
        return keep == o.keep && add[0] == o.add[0] && add[1] == o.add[1] && add[2] == o.add[2];
    }
    bool operator!=(const ColourMap& o) const { return !(*this == o); }
};

/// The quads of a batch in order (a view of its storage until the batch changes).
class QuadSpan {
public:
    QuadSpan(const Quad* data, size_t size) : data_(data), size_(size) {}
    const Quad* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Quad& operator[](size_t i) const { return data_[i]; }
    const Quad& back() const { return data_[size_ - 1]; }
    const Quad* begin() const { return data_; }
    const Quad* end() const { return data_ + size_; }
    operator std::vector<Quad>() const { return std::vector<Quad>(begin(), end()); }

private:
    const Quad* data_;
    size_t size_;
};

class QuadBatch {
public:
    /// 65,536 vertices are addressable with 16-bit indices: 16,384 quads.
    static constexpr size_t kMaxQuadsPerDraw = 16384;
    /// Added to the u of every vertex of an additive quad drawn in an "over" run. Texture
    /// coordinates are 0..1 otherwise, so u above 1.5 tells an additive vertex.
    static constexpr float kAdditiveU = 2.0f;

    /// One draw call: `count` quads from `first` with one texture and blend, their colours
    /// mapped by `shade` (the shades drawn over them).
    struct Run {
        const Texture* texture = nullptr;
        BlendFunc blend;
        size_t first = 0;
        size_t count = 0;
        ColourMap shade;
        /// Whether `o` could go in the same draw call (size aside).
        bool drawsLike(const Run& o) const { return texture == o.texture && blend == o.blend && shade == o.shade; }
    };

    void clear() {
        count_ = 0;
        runs_.clear();
        covers_.clear();
        last_ = nullptr;
        lastPage_ = nullptr;
        belowAll_ = ColourMap{};
    }
    /// While `area` is not empty, a plain-colour "over" quad that covers all of (0, 0)..area
    /// (a shade dimming everything behind a popup) is not queued: it becomes a colour map of
    /// the runs before it and of belowAll(). Only for a target whose alpha stays opaque (a
    /// shade raises the alpha of a transparent one) and whose earlier quads are all still
    /// queued; an empty area (the default) draws shades as quads.
    void setShadeArea(Size area) { shadeArea_ = area; }
    /// The map of the shades folded so far, for what lies below every quad (the clear colour).
    const ColourMap& belowAll() const { return belowAll_; }
    /// Appends quads, extending the last run when texture and blend match. Quads of a view
    /// (a picture on an atlas page) are mapped onto its page, or onto its copy on the page of
    /// the last run, and batched with that page's; plain colour (null) and flat pictures go
    /// into the last run when its page has a white texel; additive quads join "over" runs.
    void add(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count);
    /// Appends `count` quads for the caller to write in place, drawn with `texture` as it is
    /// (a page, not a view: the caller writes page coordinates). Their contents are undefined
    /// until written. Null for any blend but "over" (the caller submits those with add, which
    /// marks additive quads).
    Quad* reserveQuads(const Texture* texture, BlendFunc blend, size_t count) {
        if (blend != BlendFunc::alphaBlend()) return nullptr;
        if (count_ + count > capacity_) grow(count_ + count);
        Quad* quads = storage_.data() + count_;
        count_ += count;
        if (last_ && last_->texture == texture && last_->blend == blend && last_->count + count <= kMaxQuadsPerDraw &&
            last_->shade.isIdentity()) {
            last_->count += count;
            return quads;
        }
        appendRuns(texture, blend, count);
        return quads;
    }

    /// What the quads added from now on hide (world units, an opaque fill that replaces what
    /// is below): dropHidden may leave out the quads added before, where they lie under it.
    void hideUnder(const Rect& area);
    /// Leaves out of the quads what later covers hide: a quad wholly under one goes, an
    /// axis-aligned quad that one crosses is cut into the pieces around it (their corners
    /// taken along the quad, so its texture and colours land where they did), and a run left
    /// without quads goes. The picture drawn is the same; only pixels filled for nothing go.
    void dropHidden();

    QuadSpan quads() const { return {storage_.data(), count_}; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return count_ == 0; }
    /// Texture changes between consecutive runs (the first run's texture counts as one).
    size_t textureBinds() const;
    /// Appends a description of each run to `out` (textures by name).
    void describeRuns(std::vector<DrawRun>& out) const;
    /// The area the batch's quads cover inside the rectangle (0, 0)..(width, height), in the
    /// quads' own units, counted once per quad: what a rasteriser fills, so the sum over the
    /// area is the frame's overdraw. Transparent texels count (they are filled all the same).
    double filledArea(float width, float height) const;
    /// Scales the colour of every quad by `keep` (0..1), alpha left as it is; false, and
    /// nothing changed, when a run's blend does not carry a scaled colour through to a scaled
    /// result (one that reads colours, not only alphas, as its factors).
    bool scaleColours(float keep);
    /// Cuts away what later opaque quads (BlendFunc::opaque, which replaces the destination) hide:
    /// quads wholly under one go, and an upright rectangle partly under one keeps only the
    /// rectangles that show, its texture coordinates and colours carried over. The pixels
    /// drawn stay the same; runs left empty go, and neighbours that then match join. `area`
    /// is the target's (covers far smaller than it are not looked for).
    void hideCovered(Size area);
    /// Fills in the fill counters of `stats` for a frame of this batch drawn over `design`
    /// stretched to `surfacePixels`.
    void countFill(Size design, Size surfacePixels, RenderStats& stats) const;

private:
    void grow(size_t needed);
    /// Maps the texture coordinates (and, for flat colour, the colours) of `count` quads at
    /// `quads` for drawing `texture`; returns the texture the run binds.
    const Texture* place(const Texture* texture, Quad* quads, size_t count) const;
    /// Runs for the last `count` quads of the storage.
    void appendRuns(const Texture* texture, BlendFunc blend, size_t count);
    /// Folds `quad` (plain colour drawn with `texture`, null or flat) into the runs as a shade
    /// when it is one; false when it must be drawn.
    bool foldShade(const Texture* texture, const Quad& quad);
    std::vector<Quad> storage_;  // its size is the capacity; count_ quads are in use
    size_t capacity_ = 0;
    size_t count_ = 0;
    std::vector<Run> runs_;
    /// A rectangle that the quads from `first` on fill opaquely.
    struct Cover {
        float x0, y0, x1, y1;
        size_t first;
    };
    std::vector<Cover> covers_;
    Run* last_ = nullptr;                // runs_.back(), or null when there is no run
    const Texture* lastPage_ = nullptr;  // the atlas page of the latest "over" run that drew one
    Size shadeArea_;
    ColourMap belowAll_;
    std::vector<Quad> kept_;  // hideCovered's output, kept for its storage
    std::vector<Run> keptRuns_;
};

}  // namespace pd
