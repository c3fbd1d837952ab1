#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cmath>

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

struct Point {
    float x, y;
};

// The polygon's part on the inner side of one edge of the clip rectangle (inside(p) >= 0),
// the points where it crosses the edge found along each side; at most two points more.
template <typename Inside>
size_t clipAgainst(const Point* in, size_t n, Point* out, Inside inside) {
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point a = in[i], b = in[(i + 1) % n];
        const float da = inside(a), db = inside(b);
        if (da >= 0.0f) out[m++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            out[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

double polygonArea(const Point* p, size_t n) {
    double twice = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Point a = p[i], b = p[(i + 1) % n];
        twice +=
            static_cast<double>(a.x) * static_cast<double>(b.y) - static_cast<double>(b.x) * static_cast<double>(a.y);
    }
    return std::abs(twice) * 0.5;
}

// A quad's area inside (0, 0)..(w, h). Most quads lie wholly inside and skip the clipping.
double clippedArea(const Quad& q, float w, float h) {
    Point a[8] = {{q.bl.x, q.bl.y}, {q.br.x, q.br.y}, {q.tr.x, q.tr.y}, {q.tl.x, q.tl.y}};
    const bool inside =
        std::all_of(a, a + 4, [w, h](Point p) { return p.x >= 0.0f && p.y >= 0.0f && p.x <= w && p.y <= h; });
    if (inside) return polygonArea(a, 4);
    Point b[8];
    size_t n = clipAgainst(a, 4, b, [](Point p) { return p.x; });
    n = clipAgainst(b, n, a, [w](Point p) { return w - p.x; });
    n = clipAgainst(a, n, b, [](Point p) { return p.y; });
    n = clipAgainst(b, n, a, [h](Point p) { return h - p.y; });
    return n < 3 ? 0.0 : polygonArea(a, n);
}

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
    for (const Run& run : runs_)
        out.push_back({run.texture ? run.texture->getName() : std::string(), run.blend, run.count});
}

double QuadBatch::filledArea(float width, float height) const {
    double area = 0.0;
    for (const Quad& q : quads()) area += clippedArea(q, width, height);
    return area;
}

namespace {

// A factor that depends on alphas only (or none): a blend of such factors gives a result in
// proportion to the colours drawn and the colour below.
bool readsAlphaOnly(BlendFactor f) {
    return f == BlendFactor::Zero || f == BlendFactor::One || f == BlendFactor::SrcAlpha ||
           f == BlendFactor::OneMinusSrcAlpha || f == BlendFactor::DstAlpha || f == BlendFactor::OneMinusDstAlpha;
}

}  // namespace

bool QuadBatch::scaleColours(float keep) {
    for (const Run& run : runs_) {
        if (!readsAlphaOnly(run.blend.src) || !readsAlphaOnly(run.blend.dst)) return false;
    }
    const float k = std::clamp(keep, 0.0f, 1.0f);
    auto scale = [k](uint8_t c) { return static_cast<uint8_t>(static_cast<float>(c) * k + 0.5f); };
    forEachVertex(storage_.data(), count_, [&](QuadVertex& v) {
        v.color.r = scale(v.color.r);
        v.color.g = scale(v.color.g);
        v.color.b = scale(v.color.b);
    });
    return true;
}

void QuadBatch::countFill(Size design, Size surfacePixels, RenderStats& stats) const {
    stats.surfacePixels = static_cast<double>(surfacePixels.width) * static_cast<double>(surfacePixels.height);
    const double designArea = static_cast<double>(design.width) * static_cast<double>(design.height);
    stats.pixelsFilled =
        designArea > 0.0 ? filledArea(design.width, design.height) / designArea * stats.surfacePixels : 0.0;
}

}  // namespace pd
