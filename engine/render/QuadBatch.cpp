#include "engine/render/QuadBatch.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace pd {

void QuadBatch::grow(size_t needed) {
    storage_.resize(std::max(needed, storage_.size() * 2 + 64));
    capacity_ = storage_.size();
}

namespace {

template <typename F>
void forEachVertex(Quad* quads, size_t count, F&& f) {
    for (size_t i = 0; i < count; ++i) {
        f(quads[i].bl);
        f(quads[i].br);
        f(quads[i].tl);
        f(quads[i].tr);
    }
}

uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

const Texture* QuadBatch::place(const Texture* texture, Quad* quads, size_t count) const {
    // The texture of the last run, when an "over" run could take these quads; else the page
    // drawn last (a skeleton's own page may stand between a scene's pictures and its buttons:
    // drawing the buttons from the scene's page then lets what follows join them).
    const Texture* current = last_ && last_->blend == BlendFunc::alphaBlend() ? last_->texture : nullptr;
    if (!current || current->getPageIndex() < 0) current = lastPage_;
    if (!texture || texture->isFlat()) {
        if (!current || !current->hasWhiteTexel()) {
            if (!texture) return nullptr;  // the renderer's own white texture
            const Texture::PageMapping m = texture->mapping();
            forEachVertex(quads, count, [&](QuadVertex& v) {
                v.u = m.u(v.u);
                v.v = m.v(v.v);
            });
            return texture->drawTexture();
        }
        const float u = current->whiteU(), vv = current->whiteV();
        const uint8_t* flat = texture ? texture->flatColor() : nullptr;
        forEachVertex(quads, count, [&](QuadVertex& v) {
            v.u = u;
            v.v = vv;
            if (flat) {
                v.color = {multiply(v.color.r, flat[0]), multiply(v.color.g, flat[1]), multiply(v.color.b, flat[2]),
                           multiply(v.color.a, flat[3])};
            }
        });
        return current;
    }
    if (!texture->isView()) return texture;
    // A picture on an atlas page: its coordinates are over the picture; draw from its page,
    // or from its copy on the page drawn last.
    const Texture* page = texture->drawTexture();
    Texture::PageMapping m = texture->mapping();
    if (current && current != page && current->getPageIndex() >= 0 && texture->hasCopies()) {
        if (const Texture::PageCopy* copy = texture->copyOn(current->getPageIndex())) {
            m = copy->mapping;
            page = current;
        }
    }
    forEachVertex(quads, count, [&](QuadVertex& v) {
        v.u = m.u(v.u);
        v.v = m.v(v.v);
    });
    return page;
}

void QuadBatch::add(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    if (!quads || count == 0) return;
    if (count_ + count > storage_.size()) grow(count_ + count);
    Quad* added = storage_.data() + count_;
    std::copy(quads, quads + count, added);
    count_ += count;
    if (blend == BlendFunc::additive()) {
        // Drawn in an "over" run: placed as one, then marked for the shader.
        texture = place(texture, added, count);
        forEachVertex(added, count, [](QuadVertex& v) { v.u += kAdditiveU; });
        appendRuns(texture, BlendFunc::alphaBlend(), count);
        return;
    }
    appendRuns(place(texture, added, count), blend, count);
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
        if (texture && texture->getPageIndex() >= 0 && blend == BlendFunc::alphaBlend()) lastPage_ = texture;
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
