#include "engine/render/QuadBatch.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace pd {

void QuadBatch::grow(size_t needed) {
    storage_.resize(std::max(needed, storage_.size() * 2 + 64));
    capacity_ = storage_.size();
}

void QuadBatch::add(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    if (!quads || count == 0) return;
    if (count_ + count > storage_.size()) grow(count_ + count);
    std::copy(quads, quads + count, storage_.begin() + static_cast<std::ptrdiff_t>(count_));
    count_ += count;
    if (texture && texture->isView()) {
        // A picture on an atlas page: its coordinates are over the picture; draw from the page.
        for (size_t i = count_ - count; i < count_; ++i) {
            for (QuadVertex* v : {&storage_[i].bl, &storage_[i].br, &storage_[i].tl, &storage_[i].tr}) {
                v->u = texture->mapU(v->u);
                v->v = texture->mapV(v->v);
            }
        }
        texture = texture->drawTexture();
    }
    appendRuns(texture, blend, count);
}

void QuadBatch::appendRuns(const Texture* texture, BlendFunc blend, size_t count) {
    size_t left = count;
    size_t first = count_ - count;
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
    last_ = runs_.empty() ? nullptr : &runs_.back();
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

void QuadBatch::describeRuns(std::vector<DrawRun>& out) const {
    for (const Run& run : runs_) out.push_back({run.texture ? run.texture->getName() : std::string(), run.blend, run.count});
}

}  // namespace pd
