#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/QuadGeometry.h"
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

// An upright rectangle's corners, lowest first; false for a quad that is not one (rotated,
// sheared or empty). Mirrored and quarter-turned rectangles count.
struct Box {
    float x0, y0, x1, y1;
    bool contains(const Box& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    bool overlaps(const Box& o) const { return o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1; }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

bool uprightBox(const Quad& q, Box& box) {
    const bool sidesAlongAxes = (q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x) ||
                                (q.bl.x == q.br.x && q.tl.x == q.tr.x && q.bl.y == q.tl.y && q.br.y == q.tr.y);
    if (!sidesAlongAxes) return false;
    box = {std::min(q.bl.x, q.tr.x), std::min(q.bl.y, q.tr.y), std::max(q.bl.x, q.tr.x), std::max(q.bl.y, q.tr.y)};
    return box.x0 < box.x1 && box.y0 < box.y1;
}

Box boundingBox(const Quad& q) {
    return {std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}),
            std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y})};
}

bool sameColour(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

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
    if (count == 1 && blend == BlendFunc::alphaBlend() && (!texture || texture->isFlat()) && !shadeArea_.isEmpty() &&
        foldShade(texture, quads[0])) {
        return;
    }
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
            if (last.texture == texture && last.blend == blend && last.count < kMaxQuadsPerDraw &&
                last.shade.isIdentity()) {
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

bool QuadBatch::foldShade(const Texture* texture, const Quad& quad) {
    Box box{};
    if (!uprightBox(quad, box) || box.x0 > 0.0f || box.y0 > 0.0f || box.x1 < shadeArea_.width ||
        box.y1 < shadeArea_.height) {
        return false;
    }
    const Color4B c = quad.bl.color;
    if (!sameColour(c, quad.br.color) || !sameColour(c, quad.tl.color) || !sameColour(c, quad.tr.color)) return false;
    // What is below must blend in proportion to its colours for the map to pass through it.
    for (const Run& run : runs_) {
        if (run.blend != BlendFunc::alphaBlend() && run.blend != BlendFunc::opaque()) return false;
    }
    const uint8_t* flat = texture ? texture->flatColor() : nullptr;
    const uint8_t rgba[4] = {flat ? multiply(c.r, flat[0]) : c.r, flat ? multiply(c.g, flat[1]) : c.g,
                             flat ? multiply(c.b, flat[2]) : c.b, flat ? multiply(c.a, flat[3]) : c.a};
    if (rgba[3] == 255) return false;  // an opaque plain colour is a background, not a shade
    const float alpha = static_cast<float>(rgba[3]) / 255.0f;
    ColourMap shade;
    shade.keep = 1.0f - alpha;
    for (int i = 0; i < 3; ++i) shade.add[i] = static_cast<float>(rgba[i]) / 255.0f * alpha;
    for (Run& run : runs_) run.shade = run.shade.then(shade);
    belowAll_ = belowAll_.then(shade);
    last_ = nullptr;  // what comes next is over the shade: a run of its own
    return true;
}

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
    // A shade's own colour is darkened too: it was drawn before the darkening.
    auto darken = [k](ColourMap& m) {
        for (float& a : m.add) a *= k;
    };
    for (Run& run : runs_) darken(run.shade);
    darken(belowAll_);
    return true;
}

void QuadBatch::hideUnder(const Rect& area) {
    // A frame's first covers are plenty (a scene has a handful of large opaque pictures), and
    // the cap keeps the work of dropHidden in proportion to the quads.
    constexpr size_t kMostSaid = 32;
    if (area.isEmpty() || covers_.size() >= kMostSaid) return;
    covers_.push_back({area.getMinX(), area.getMinY(), area.getMaxX(), area.getMaxY(), count_});
}

namespace {

// Cuts `q` by one cover into `out`: nothing when wholly under it, the pieces around the cover
// when it crosses an upright quad, else the quad itself.
template <typename Cover>
void cutAround(const Quad& q, const Cover& c, std::vector<Quad>& out) {
    auto under = [&c](const QuadVertex& v) { return v.x >= c.x0 && v.x <= c.x1 && v.y >= c.y0 && v.y <= c.y1; };
    if (under(q.bl) && under(q.br) && under(q.tl) && under(q.tr)) return;
    if (!isUpright(q)) {
        out.push_back(q);
        return;
    }
    const float sa = (c.x0 - q.bl.x) / (q.br.x - q.bl.x), sb = (c.x1 - q.bl.x) / (q.br.x - q.bl.x);
    const float ta = (c.y0 - q.bl.y) / (q.tl.y - q.bl.y), tb = (c.y1 - q.bl.y) / (q.tl.y - q.bl.y);
    const float s0 = std::clamp(std::min(sa, sb), 0.0f, 1.0f), s1 = std::clamp(std::max(sa, sb), 0.0f, 1.0f);
    const float t0 = std::clamp(std::min(ta, tb), 0.0f, 1.0f), t1 = std::clamp(std::max(ta, tb), 0.0f, 1.0f);
    if (s0 >= s1 || t0 >= t1) {
        out.push_back(q);
        return;
    }
    if (s0 > 0.0f) out.push_back(pieceOf(q, 0.0f, s0, 0.0f, 1.0f));
    if (s1 < 1.0f) out.push_back(pieceOf(q, s1, 1.0f, 0.0f, 1.0f));
    if (t0 > 0.0f) out.push_back(pieceOf(q, s0, s1, 0.0f, t0));
    if (t1 < 1.0f) out.push_back(pieceOf(q, s0, s1, t1, 1.0f));
}

}  // namespace

namespace {

// Covers smaller than this share of the area (a 64-unit square of 1024 x 768) are not looked
// for: the 16-unit tiles of a cut background would cost more to test than the little they hide.
constexpr float kSmallestCoverShare = 1.0f / 192.0f;
// At most this many covers are tested against each quad.
constexpr size_t kMostCovers = 48;
// A quad cut into more rectangles than this is drawn whole.
constexpr size_t kMostPieces = 12;

// Texture coordinates and colour that vary evenly over the quad, so any rectangle of it can be
// drawn on its own with the same texels and colour at each pixel.
bool evenAttributes(const Quad& q) {
    constexpr float kSlack = 1e-6f;
    return sameColour(q.bl.color, q.br.color) && sameColour(q.bl.color, q.tl.color) &&
           sameColour(q.bl.color, q.tr.color) && std::abs(q.tr.u - (q.br.u + q.tl.u - q.bl.u)) <= kSlack &&
           std::abs(q.tr.v - (q.br.v + q.tl.v - q.bl.v)) <= kSlack;
}

// The part `box` of the upright quad `q` (whose box is `whole`), each corner keeping its side.
Quad piece(const Quad& q, const Box& whole, const Box& box) {
    const float dx = q.br.x - q.bl.x, dy = q.br.y - q.bl.y;  // along the bottom edge
    const float ex = q.tl.x - q.bl.x, ey = q.tl.y - q.bl.y;  // up the left edge
    const float bottom = dx * dx + dy * dy, left = ex * ex + ey * ey;
    auto corner = [&](const QuadVertex& v) {
        QuadVertex out = v;
        out.x = v.x == whole.x0 ? box.x0 : box.x1;
        out.y = v.y == whole.y0 ? box.y0 : box.y1;
        const float px = out.x - q.bl.x, py = out.y - q.bl.y;
        const float s = (px * dx + py * dy) / bottom, t = (px * ex + py * ey) / left;
        out.u = q.bl.u + s * (q.br.u - q.bl.u) + t * (q.tl.u - q.bl.u);
        out.v = q.bl.v + s * (q.br.v - q.bl.v) + t * (q.tl.v - q.bl.v);
        return out;
    };
    return {corner(q.bl), corner(q.br), corner(q.tl), corner(q.tr)};
}

// `box` less `cover`: up to four rectangles (below, above, left, right of it) into `out`.
void subtract(const Box& box, const Box& cover, std::vector<Box>& out) {
    if (box.y0 < cover.y0) out.push_back({box.x0, box.y0, box.x1, cover.y0});
    if (box.y1 > cover.y1) out.push_back({box.x0, cover.y1, box.x1, box.y1});
    const float y0 = std::max(box.y0, cover.y0), y1 = std::min(box.y1, cover.y1);
    if (box.x0 < cover.x0) out.push_back({box.x0, y0, cover.x0, y1});
    if (box.x1 > cover.x1) out.push_back({cover.x1, y0, box.x1, y1});
}

}  // namespace

void QuadBatch::dropHidden() {
    if (covers_.empty()) return;
    // Pieces a quad is cut into, at most: past that a quad stays whole (still drawn right).
    constexpr size_t kMostPiecesOfOne = 64;
    static thread_local std::vector<Quad> pieces, next;
    if (kept_.size() < storage_.size()) kept_.resize(storage_.size());
    keptRuns_.clear();
    size_t kept = 0;
    bool changed = false;
    size_t firstCover = 0;  // covers before this one hide nothing of the quads still to come
    for (const Run& run : runs_) {
        const size_t from = kept;
        for (size_t i = run.first; i < run.first + run.count; ++i) {
            while (firstCover < covers_.size() && covers_[firstCover].first <= i) ++firstCover;
            pieces.assign(1, storage_[i]);
            for (size_t c = firstCover; c < covers_.size() && !pieces.empty(); ++c) {
                next.clear();
                for (const Quad& piece : pieces) cutAround(piece, covers_[c], next);
                if (next.size() > kMostPiecesOfOne) break;
                pieces.swap(next);
            }
            if (pieces.size() != 1 || std::memcmp(&pieces[0], &storage_[i], sizeof(Quad)) != 0) changed = true;
            if (kept + pieces.size() > kept_.size()) kept_.resize(std::max(kept + pieces.size(), kept_.size() * 2));
            std::copy(pieces.begin(), pieces.end(), kept_.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += pieces.size();
        }
        // A run keeps its texture and blend; one left empty goes, and the runs on either side
        // of it join when they draw alike.
        for (size_t first = from; first < kept;) {
            Run* before = keptRuns_.empty() ? nullptr : &keptRuns_.back();
            if (before && before->drawsLike(run) && before->count < kMaxQuadsPerDraw) {
                const size_t take = std::min(kept - first, kMaxQuadsPerDraw - before->count);
                before->count += take;
                first += take;
                continue;
            }
            Run piece = run;
            piece.first = first;
            piece.count = std::min(kept - first, kMaxQuadsPerDraw);
            keptRuns_.push_back(piece);
            first += piece.count;
        }
    }
    covers_.clear();
    if (!changed) return;
    storage_.swap(kept_);
    capacity_ = storage_.size();
    count_ = kept;
    runs_.swap(keptRuns_);
    last_ = runs_.empty() ? nullptr : &runs_.back();
}

void QuadBatch::hideCovered(Size area) {
    const float smallestCover = area.width * area.height * kSmallestCoverShare;
    // Kept from frame to frame, as dropHidden's pieces are: a frame's hot path allocates nothing.
    static thread_local std::vector<Box> covers, shown, next;
    // From the last quad back: the covers are the opaque quads drawn after the one looked at.
    // The first walk only looks for anything hidden (most frames have nothing), so only a
    // frame with something to cut pays for the copy the second walk writes.
    auto walk = [&](bool write) {
        covers.clear();
        kept_.clear();
        keptRuns_.clear();
        bool changed = false;
        for (size_t r = runs_.size(); r-- > 0;) {
            const Run& run = runs_[r];
            const bool opaque = run.blend == BlendFunc::opaque();  // nothing of what is below stays
            if (!opaque && covers.empty() && !write) continue;
            const size_t keptBefore = kept_.size();
            for (size_t i = run.first + run.count; i-- > run.first;) {
                const Quad& q = storage_[i];
                Box box{};
                const bool upright = uprightBox(q, box);
                const Box bounds = upright ? box : boundingBox(q);
                bool hidden = false, cut = false;
                shown.assign(1, bounds);
                for (const Box& cover : covers) {
                    if (!cover.overlaps(bounds)) continue;
                    if (cover.contains(bounds)) {
                        hidden = true;
                        break;
                    }
                    if (!upright || !evenAttributes(q)) continue;
                    next.clear();
                    for (const Box& part : shown) {
                        if (cover.overlaps(part))
                            subtract(part, cover, next);
                        else
                            next.push_back(part);
                    }
                    shown.swap(next);
                    cut = true;
                    if (shown.empty()) {
                        hidden = true;
                        break;
                    }
                    if (shown.size() > kMostPieces) {
                        cut = false;  // too many pieces: drawn whole
                        break;
                    }
                }
                if (opaque && upright && box.area() >= smallestCover && covers.size() < kMostCovers) {
                    // Largest first: a picture's big covers cut it into few pieces before the
                    // narrow ones (a frame's border) are tried on what is left.
                    const auto at =
                        std::find_if(covers.begin(), covers.end(), [&](const Box& c) { return c.area() < box.area(); });
                    covers.insert(at, box);
                }
                if (cut && !hidden) {
                    // A sliver is not worth the pieces (a cut picture's parts overlap its
                    // neighbours' by a filter's reach): drawn whole.
                    float left = 0.0f;
                    for (const Box& part : shown) left += part.area();
                    cut = box.area() - left >= smallestCover;
                }
                changed = changed || hidden || cut;
                if (!write) {
                    if (changed) return true;
                    continue;
                }
                if (hidden) continue;
                if (!cut) {
                    kept_.push_back(q);
                    continue;
                }
                // Pieces go in backwards too, so the whole list turns round in order.
                for (size_t p = shown.size(); p-- > 0;) kept_.push_back(piece(q, box, shown[p]));
            }
            if (kept_.size() == keptBefore) continue;
            Run kept = run;
            kept.first = keptBefore;
            kept.count = kept_.size() - keptBefore;
            keptRuns_.push_back(kept);
        }
        return changed;
    };
    if (!walk(false) || !walk(true)) return;
    // Back into drawing order, runs that now meet joined (within a draw call's size).
    std::reverse(kept_.begin(), kept_.end());
    std::reverse(keptRuns_.begin(), keptRuns_.end());
    if (kept_.size() > storage_.size()) grow(kept_.size());
    std::copy(kept_.begin(), kept_.end(), storage_.begin());
    count_ = kept_.size();
    runs_.clear();
    size_t first = 0;
    for (Run run : keptRuns_) {
        run.first = first;
        first += run.count;
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.drawsLike(run) && last.count + run.count <= kMaxQuadsPerDraw) {
                last.count += run.count;
                continue;
            }
        }
        runs_.push_back(run);
    }
    last_ = runs_.empty() ? nullptr : &runs_.back();
}

void QuadBatch::countFill(Size design, Size surfacePixels, RenderStats& stats) const {
    stats.surfacePixels = static_cast<double>(surfacePixels.width) * static_cast<double>(surfacePixels.height);
    const double designArea = static_cast<double>(design.width) * static_cast<double>(design.height);
    stats.pixelsFilled =
        designArea > 0.0 ? filledArea(design.width, design.height) / designArea * stats.surfacePixels : 0.0;
}

}  // namespace pd
