#include "engine/render/QuadBatch.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace pd {

void QuadBatch::clear() {
    quads_.clear();
    runs_.clear();
}

void QuadBatch::add(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    if (!quads || count == 0) return;
    quads_.insert(quads_.end(), quads, quads + count);
    if (texture && texture->isView()) {
        // A picture on an atlas page: its coordinates are over the picture; draw from the page.
        for (size_t i = quads_.size() - count; i < quads_.size(); ++i) {
            for (QuadVertex* v : {&quads_[i].bl, &quads_[i].br, &quads_[i].tl, &quads_[i].tr}) {
                v->u = texture->mapU(v->u);
                v->v = texture->mapV(v->v);
            }
        }
        texture = texture->drawTexture();
    }
    appendRuns(texture, blend, count);
}

Quad* QuadBatch::reserveQuads(const Texture* texture, BlendFunc blend, size_t count) {
    const size_t first = quads_.size();
    quads_.resize(first + count);
    appendRuns(texture, blend, count);
    return &quads_[first];
}

void QuadBatch::appendRuns(const Texture* texture, BlendFunc blend, size_t count) {
    size_t left = count;
    size_t first = quads_.size() - count;
    while (left > 0) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.texture == texture && last.blend == blend && last.count < kMaxQuadsPerDraw) {
                const size_t take = std::min(left, kMaxQuadsPerDraw - last.count);
                last.count += take;
                first += take;
                left -= take;
                continue;
            }
        }
        Run run;
        run.texture = texture;
        run.blend = blend;
        run.first = first;
        run.count = std::min(left, kMaxQuadsPerDraw);
        first += run.count;
        left -= run.count;
        runs_.push_back(run);
    }
}

size_t QuadBatch::textureBinds() const {
    size_t binds = 0;
    const Texture* bound = nullptr;
    bool any = false;
    for (const Run& run : runs_) {
        if (!any || run.texture != bound) ++binds;
        bound = run.texture;
        any = true;
    }
    return binds;
}

}  // namespace pd
