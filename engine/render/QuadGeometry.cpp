#include "engine/render/QuadGeometry.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {

float lerp(float a, float b, float s) { return s == 0.0f ? a : s == 1.0f ? b : a + (b - a) * s; }

uint8_t lerpByte(uint8_t a, uint8_t b, float s) {
    return a == b ? a : static_cast<uint8_t>(std::lround(lerp(static_cast<float>(a), static_cast<float>(b), s)));
}

QuadVertex lerp(const QuadVertex& a, const QuadVertex& b, float s) {
    return {lerp(a.x, b.x, s),
            lerp(a.y, b.y, s),
            {lerpByte(a.color.r, b.color.r, s), lerpByte(a.color.g, b.color.g, s), lerpByte(a.color.b, b.color.b, s),
             lerpByte(a.color.a, b.color.a, s)},
            lerp(a.u, b.u, s),
            lerp(a.v, b.v, s)};
}

}  // namespace

Quad pieceOf(const Quad& q, float s0, float s1, float t0, float t1) {
    const QuadVertex b0 = lerp(q.bl, q.br, s0), b1 = lerp(q.bl, q.br, s1);
    const QuadVertex u0 = lerp(q.tl, q.tr, s0), u1 = lerp(q.tl, q.tr, s1);
    return {lerp(b0, u0, t0), lerp(b1, u1, t0), lerp(b0, u0, t1), lerp(b1, u1, t1)};
}

bool isUpright(const Quad& q) {
    return q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.x != q.br.x &&
           q.bl.y != q.tl.y;
}

Rect uprightInside(const Quad& q) {
    if (isUpright(q)) {
        const float x0 = std::min(q.bl.x, q.br.x), y0 = std::min(q.bl.y, q.tl.y);
        return Rect(x0, y0, std::max(q.bl.x, q.br.x) - x0, std::max(q.bl.y, q.tl.y) - y0);
    }
    // Half edges e1 (along s) and e2 (along t) from the centre. A box of half size k·(A, B),
    // A and B the parallelogram's own half extents, stays inside while each corner's (s, t)
    // through the inverse of [e1 e2] stays within -1..1: the largest such k.
    const float e1x = (q.br.x - q.bl.x) * 0.5f, e1y = (q.br.y - q.bl.y) * 0.5f;
    const float e2x = (q.tl.x - q.bl.x) * 0.5f, e2y = (q.tl.y - q.bl.y) * 0.5f;
    const float det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) > 1e-6f)) return Rect();
    const float r1x = e2y / det, r1y = -e2x / det, r2x = -e1y / det, r2y = e1x / det;
    const float a = std::fabs(e1x) + std::fabs(e2x), b = std::fabs(e1y) + std::fabs(e2y);
    const float reach = std::max(std::fabs(r1x) * a + std::fabs(r1y) * b, std::fabs(r2x) * a + std::fabs(r2y) * b);
    if (!(reach > 0.0f)) return Rect();
    const float k = 1.0f / reach;
    const float cx = q.bl.x + e1x + e2x, cy = q.bl.y + e1y + e2y;
    return Rect(cx - k * a, cy - k * b, 2.0f * k * a, 2.0f * k * b);
}

bool pieceShowing(const Quad& q, float u0, float v0, float u1, float v1, Quad& piece) {
    // (s, t) of a texture point: the inverse of the quad's texture mapping.
    const float au = q.br.u - q.bl.u, av = q.br.v - q.bl.v, bu = q.tl.u - q.bl.u, bv = q.tl.v - q.bl.v;
    const float det = au * bv - bu * av;
    if (!(std::fabs(det) > 1e-12f)) return false;
    float s0 = 1.0f, s1 = 0.0f, t0 = 1.0f, t1 = 0.0f;
    const float us[2] = {u0, u1}, vs[2] = {v0, v1};
    for (float u : us) {
        for (float v : vs) {
            const float du = u - q.bl.u, dv = v - q.bl.v;
            const float s = (du * bv - bu * dv) / det, t = (au * dv - du * av) / det;
            s0 = std::min(s0, s);
            s1 = std::max(s1, s);
            t0 = std::min(t0, t);
            t1 = std::max(t1, t);
        }
    }
    // A little slack for rounding: the rectangle is inside when its fractions are.
    constexpr float kSlack = 1e-4f;
    if (s0 < -kSlack || t0 < -kSlack || s1 > 1.0f + kSlack || t1 > 1.0f + kSlack || s0 >= s1 || t0 >= t1) return false;
    piece = pieceOf(q, std::clamp(s0, 0.0f, 1.0f), std::clamp(s1, 0.0f, 1.0f), std::clamp(t0, 0.0f, 1.0f),
                    std::clamp(t1, 0.0f, 1.0f));
    return true;
}

}  // namespace pd
