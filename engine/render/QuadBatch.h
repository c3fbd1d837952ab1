// QuadBatch: the quads of one frame (or one off-screen pass) grouped into draw calls. The
// batching rule every renderer shares: consecutive quads with the same texture and blend go
// out in one draw call, up to kMaxQuadsPerDraw (16-bit indices). Owned by a renderer; game
// thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace pd {

class QuadBatch {
public:
    /// 65,536 vertices are addressable with 16-bit indices: 16,384 quads.
    static constexpr size_t kMaxQuadsPerDraw = 16384;

    /// One draw call: `count` quads from `first` with one texture and blend.
    struct Run {
        const Texture* texture = nullptr;
        BlendFunc blend;
        size_t first = 0;
        size_t count = 0;
    };

    void clear();
    /// Appends quads, extending the last run when texture and blend match. Quads of a view
    /// (a picture on an atlas page) are mapped onto its page and batched with the page's.
    void add(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count);
    /// Appends `count` quads for the caller to write in place, drawn with `texture` as it is
    /// (a page, not a view: the caller writes page coordinates).
    Quad* reserveQuads(const Texture* texture, BlendFunc blend, size_t count);

    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return quads_.empty(); }
    /// Texture changes between consecutive runs (the first run's texture counts as one).
    size_t textureBinds() const;

private:
    void appendRuns(const Texture* texture, BlendFunc blend, size_t count);
    std::vector<Quad> quads_;
    std::vector<Run> runs_;
};

}  // namespace pd
