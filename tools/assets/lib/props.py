"""Drawing helpers for props, tools, buttons and scenery, on top of the shared style.

Every shape is flat with one soft inner shade: the shape is filled with a darker tone, then
covered by the same shape in the main colour moved up (and a little left) and clipped to the
original, which leaves a crescent of shade along the lower edge. The warm outline goes on top.
Words are drawn with a small stroke font of our own, so pictures never depend on the fonts
installed on the machine that builds them."""

import math
import os

import style as S

_next_id = [0]
_outline_scale = [1.0]


class outline_scale:
    """Within `with outline_scale(f):` every outline is drawn f times wider. Used where a whole
    scene is drawn shrunk (a thumbnail), so its outlines still come out at least 2 px wide."""

    def __init__(self, factor: float):
        self.factor = factor

    def __enter__(self):
        _outline_scale.append(_outline_scale[-1] * self.factor)

    def __exit__(self, *exc):
        _outline_scale.pop()


def uid(prefix: str = "c") -> str:
    """A document-unique id; generation order is fixed, so ids are reproducible."""
    _next_id[0] += 1
    return "%s%d" % (prefix, _next_id[0])


def num(v) -> str:
    if isinstance(v, str):
        return v
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def tag(name: str, **kw) -> str:
    """One SVG element; keyword names use _ for - (stroke_width -> stroke-width)."""
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, num(v)))
    return "<%s %s/>" % (name, " ".join(parts))


def group(body: str, **kw) -> str:
    parts = " ".join('%s="%s"' % (k.rstrip("_").replace("_", "-"), num(v)) for k, v in kw.items()
                     if v is not None)
    return "<g %s>%s</g>" % (parts, body) if parts else "<g>%s</g>" % body


def shape(name: str, geom: dict, fill: str, ow: float = S.OUTLINE_SMALL, depth: float = 6,
          shade: float = 0.86, outline: str = S.OUTLINE, opacity=None) -> str:
    """A filled shape with one inner shade along its lower edge and the warm outline.

    `geom` holds the element's geometry attributes; depth is how far up the main colour moves,
    so how thick the shade crescent is (0: no shade)."""
    out = []
    if depth > 0 and not fill.startswith("url("):
        cid = uid("clip")
        out.append("<clipPath id=\"%s\">%s</clipPath>" % (cid, tag(name, **geom)))
        out.append(tag(name, fill=shade_of(fill, shade), **geom))
        moved = group(tag(name, fill=fill, **geom),
                      transform="translate(%s,%s)" % (num(-depth * 0.35), num(-depth)))
        # The clip sits on an outer group so it stays where the shape is, not where it moved.
        out.append(group(moved, clip_path="url(#%s)" % cid))
    elif depth > 0:
        # Patterned fills: the same crescent, laid over the pattern as a see-through shade.
        mid = uid("mask")
        moved = group(tag(name, fill="#000000", **geom),
                      transform="translate(%s,%s)" % (num(-depth * 0.35), num(-depth)))
        out.append('<mask id="%s">%s%s</mask>' % (mid, tag(name, fill="#FFFFFF", **geom), moved))
        out.append(tag(name, fill=fill, **geom))
        out.append(tag(name, fill=S.OUTLINE, opacity=0.22, mask="url(#%s)" % mid, **geom))
    else:
        out.append(tag(name, fill=fill, **geom))
    if ow > 0:
        out.append(tag(name, fill="none", stroke=outline, stroke_width=ow * _outline_scale[-1],
                       stroke_linejoin="round",
                       **geom))
    g = "".join(out)
    return group(g, opacity=opacity) if opacity is not None else g


def shade_of(colour: str, factor: float) -> str:
    return S.shade(colour, factor)


def circle(cx, cy, r, fill, ow=S.OUTLINE_SMALL, depth=None, **kw) -> str:
    return shape("circle", dict(cx=cx, cy=cy, r=r), fill, ow,
                 r * 0.22 if depth is None else depth, **kw)


def ellipse(cx, cy, rx, ry, fill, ow=S.OUTLINE_SMALL, depth=None, **kw) -> str:
    return shape("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry), fill, ow,
                 ry * 0.25 if depth is None else depth, **kw)


def rrect(x, y, w, h, r, fill, ow=S.OUTLINE_SMALL, depth=None, **kw) -> str:
    return shape("rect", dict(x=x, y=y, width=w, height=h, rx=r, ry=r), fill, ow,
                 min(w, h) * 0.14 if depth is None else depth, **kw)


def path(d, fill, ow=S.OUTLINE_SMALL, depth=6, **kw) -> str:
    return shape("path", dict(d=d), fill, ow, depth, **kw)


def flat(name: str, fill: str, opacity=None, **geom) -> str:
    """A flat shape without outline or shade (background areas, shadows, glints)."""
    return tag(name, fill=fill, opacity=opacity, **geom)


def stroke(d, colour, width, ow=S.OUTLINE_SMALL, outline=S.OUTLINE, cap="round") -> str:
    """A thick line with rounded ends, outlined: hoses, handles, stems, letters."""
    out = []
    if ow > 0:
        out.append(tag("path", d=d, fill="none", stroke=outline,
                       stroke_width=width + 2 * ow * _outline_scale[-1],
                       stroke_linecap=cap, stroke_linejoin="round"))
    out.append(tag("path", d=d, fill="none", stroke=colour, stroke_width=width,
                   stroke_linecap=cap, stroke_linejoin="round"))
    return "".join(out)


def poly_d(points, close=True) -> str:
    d = "M" + " L".join("%s,%s" % (num(x), num(y)) for x, y in points)
    return d + (" Z" if close else "")


def round_poly_d(points, radius) -> str:
    """A closed polygon with each corner rounded by a quadratic curve of the given size."""
    n = len(points)
    segs = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1.0
            t = min(dist, ln / 2) / ln
            return (a[0] + dx * t, a[1] + dy * t)
        a = toward(p1, p0, radius)
        b = toward(p1, p2, radius)
        segs.append((a, p1, b))
    d = "M%s,%s" % (num(segs[0][2][0]), num(segs[0][2][1]))
    for i in range(1, n + 1):
        a, c, b = segs[i % n]
        d += " L%s,%s Q%s,%s %s,%s" % (num(a[0]), num(a[1]), num(c[0]), num(c[1]),
                                       num(b[0]), num(b[1]))
    return d + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill=S.YELLOW, ow=S.OUTLINE_SMALL) -> str:
    return path(round_poly_d(star_points(cx, cy, r, r * 0.48), r * 0.12), fill, ow, r * 0.15)


def glint(cx, cy, rx, ry, opacity=0.55, rot=-25) -> str:
    """A small white highlight that makes glossy things (toys, buttons, bubbles) read shiny."""
    return tag("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=S.WHITE, opacity=opacity,
               transform="rotate(%s %s %s)" % (num(rot), num(cx), num(cy)))


def shadow(cx, cy, rx, ry, opacity=0.22) -> str:
    return tag("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=S.OUTLINE, opacity=opacity)


# ---------------------------------------------------------------- stroke font
# Letters on a grid: baseline y = 100, x-height y = 40, ascender y = 0, descender y = 130.
# Each entry: (advance width, path). Lower-case only, plus the digits the game shows.
_GLYPHS = {
    "a": (60, "M60,70 A30,30 0 1 0 60,71 M60,40 V100"),
    "e": (60, "M3,70 H57 C57,52 45,40 30,40 C13,40 3,55 3,70 C3,88 15,100 31,100 C43,100 51,95 55,88"),
    "l": (12, "M6,0 V100"),
    "n": (60, "M2,40 V100 M2,72 C2,30 58,30 58,72 V100"),
    "o": (60, "M30,40 A30,30 0 1 0 30.1,40 Z"),
    "r": (44, "M4,40 V100 M4,74 C4,48 22,38 44,42"),
    "s": (56, "M52,48 C44,38 6,38 6,55 C6,72 52,66 52,83 C52,104 10,103 3,90"),
    "t": (44, "M18,6 V82 C18,98 30,101 42,98 M2,40 H40"),
    "w": (78, "M0,40 L18,100 L39,52 L60,100 L78,40"),
    "y": (60, "M0,40 L30,100 M60,40 L24,132"),
    "1": (50, "M10,24 L36,2 V100"),
    "2": (62, "M6,24 C8,-4 58,-6 58,26 C58,52 18,70 4,100 H60"),
    "3": (62, "M6,12 C22,-8 58,0 56,26 C54,44 38,48 24,48 C42,48 62,56 58,78 C54,106 14,104 2,86"),
}


def word_width(text: str, weight: float = 20) -> float:
    """Width in grid units (height 100 from x-height line to baseline span of 0..100)."""
    return sum(_GLYPHS[c][0] for c in text) + weight * 1.25 * (len(text) - 1) + weight


def word(text: str, x: float, y: float, size: float, fill: str, weight: float = 20,
         ow: float = 8) -> str:
    """The word with its top-left grid corner at (x, y); size = pixel height of the grid's
    0..100 span. Strokes are `weight` grid units thick with a warm outline of `ow` pixels."""
    k = size / 100.0
    pen = weight / 2
    paths = []
    for c in text:
        adv, d = _GLYPHS[c]
        paths.append((pen, d))
        pen += adv + weight * 1.25
    def layer(colour, width):
        return "".join(group(tag("path", d=d, fill="none", stroke=colour, stroke_width=width,
                                 stroke_linecap="round", stroke_linejoin="round"),
                             transform="translate(%s,0)" % num(px)) for px, d in paths)
    body = layer(S.OUTLINE, weight + 2 * ow / k) + layer(fill, weight)
    return group(body, transform="translate(%s,%s) scale(%s)" % (num(x), num(y), num(k)))


def word_centered(text, cx, cy, size, fill, weight=20, ow=8, max_w=None):
    """The word centred on (cx, cy); lower-case words are centred on their x-height. With
    max_w the word shrinks to fit that width."""
    if max_w is not None:
        size = min(size, max_w * 100.0 / word_width(text, weight))
    w = word_width(text, weight) * size / 100.0
    has_tall = any(c in "lt123" for c in text)
    top = 0 if has_tall else 40
    bottom = 100
    mid = (top + bottom) / 2.0
    return word(text, cx - w / 2, cy - mid * size / 100.0, size, fill, weight, ow)


# ---------------------------------------------------------------- white glyphs for buttons
def glyph(kind: str, cx: float, cy: float, s: float, colour=S.WHITE, ow=None) -> str:
    """A white button glyph of size s (about the glyph's height), outlined thinly."""
    ow = max(2.0, s * 0.05) if ow is None else ow
    w = s * 0.2
    if kind == "check":
        d = "M%s,%s L%s,%s L%s,%s" % (num(cx - s * .38), num(cy + s * .02), num(cx - s * .1),
                                      num(cy + s * .3), num(cx + s * .4), num(cy - s * .32))
        return stroke(d, colour, w, ow)
    if kind == "cross":
        h = s * 0.32
        d = "M%s,%s L%s,%s M%s,%s L%s,%s" % (num(cx - h), num(cy - h), num(cx + h), num(cy + h),
                                              num(cx + h), num(cy - h), num(cx - h), num(cy + h))
        return stroke(d, colour, w, ow)
    if kind == "play":
        pts = [(cx - s * .28, cy - s * .38), (cx + s * .4, cy), (cx - s * .28, cy + s * .38)]
        return path(round_poly_d(pts, s * 0.08), colour, ow, 0)
    if kind == "up":
        d = "M%s,%s L%s,%s L%s,%s" % (num(cx - s * .36), num(cy + s * .02), num(cx), num(cy - s * .36),
                                      num(cx + s * .36), num(cy + s * .02))
        return stroke(d, colour, w, ow) + stroke("M%s,%s V%s" % (num(cx), num(cy - s * .3),
                                                                  num(cy + s * .4)), colour, w, ow)
    if kind == "down":
        d = "M%s,%s L%s,%s L%s,%s" % (num(cx - s * .4), num(cy - s * .18), num(cx), num(cy + s * .22),
                                      num(cx + s * .4), num(cy - s * .18))
        return stroke(d, colour, w * 1.2, ow)
    if kind == "refresh":
        # A clockwise circular arrow: the arc runs 300 degrees, the head sits at its end.
        r, w = s * 0.34, s * 0.14
        a0, a1 = math.radians(170), math.radians(80)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        d = "M%s,%s A%s,%s 0 1 1 %s,%s" % (num(x0), num(y0), num(r), num(r), num(x1), num(y1))
        tx, ty = -math.sin(a1), math.cos(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        k = s * 0.22
        head = [(x1 + tx * k, y1 + ty * k), (x1 + nx * k - tx * k * .3, y1 + ny * k - ty * k * .3),
                (x1 - nx * k - tx * k * .3, y1 - ny * k - ty * k * .3)]
        return stroke(d, colour, w, ow) + path(round_poly_d(head, s * 0.04), colour, ow, 0)
    if kind == "share":
        pts = [(cx + s * .3, cy - s * .3), (cx - s * .3, cy), (cx + s * .3, cy + s * .3)]
        d = poly_d(pts, close=False)
        out = stroke(d, colour, w * 0.7, ow)
        for px, py in pts:
            out += circle(px, py, s * .16, colour, ow, 0)
        return out
    raise ValueError(kind)


def button(w: float, h: float, fill: str, glyph_kind=None, r=None, ow=S.OUTLINE_LARGE,
           glyph_size=None, x=0.0, y=0.0) -> str:
    """A rounded UI button filling a w x h box at (x, y), with a white glyph in the middle."""
    r = min(w, h) * 0.3 if r is None else r
    m = ow / 2 + 1
    out = rrect(x + m, y + m, w - 2 * m, h - 2 * m, r, fill, ow, depth=h * 0.1)
    out += glint(x + w * 0.28, y + h * 0.24, w * 0.14, h * 0.07, 0.45, -12)
    if glyph_kind:
        out += glyph(glyph_kind, x + w / 2, y + h / 2, glyph_size or min(w, h) * 0.62)
    return out


# ---------------------------------------------------------------- output
class Pictures:
    """Collects the pictures of one group and writes them as SVG files named after the assets."""

    def __init__(self):
        self.items = {}

    def add(self, name: str, w: int, h: int, body: str, defs: str = ""):
        if name in self.items:
            raise ValueError("picture drawn twice: " + name)
        self.items[name] = (int(w), int(h), (("<defs>%s</defs>\n" % defs) if defs else "") + body)

    def write(self, outdir: str):
        os.makedirs(outdir, exist_ok=True)
        for name in sorted(self.items):
            w, h, body = self.items[name]
            with open(os.path.join(outdir, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(S.svg(w, h, body))


# ---------------------------------------------------------------- the puppy's face, for pictures
def puppy_face(cx: float, cy: float, r: float, happy: bool = True) -> str:
    """The puppy's face in the pack's style, about 2r wide with its ears: a spot over the eye on
    the viewer's left (as in the skeletons), happy closed eyes and an open laughing mouth, or
    open eyes and a smile. For pictures that say something with the puppy instead of a word."""
    ow = max(S.OUTLINE_TINY, r * 0.06)
    out = ""
    for side in (-1, 1):  # the ears hang behind the head
        d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
             % (num(cx + side * r * 0.55), num(cy - r * 0.75),
                num(cx + side * r * 1.25), num(cy - r * 0.85), num(cx + side * r * 1.3), num(cy + r * 0.2),
                num(cx + side * r * 1.0), num(cy + r * 0.45),
                num(cx + side * r * 0.75), num(cy + r * 0.55), num(cx + side * r * 0.55), num(cy - r * 0.1),
                num(cx + side * r * 0.55), num(cy - r * 0.75)))
        out += path(d, S.EAR, ow, r * 0.08)
    out += ellipse(cx, cy, r * 0.86, r * 0.8, S.FUR_LIGHT, ow, r * 0.1)
    out += ellipse(cx - r * 0.34, cy - r * 0.2, r * 0.28, r * 0.26, S.SPOT, 0, 0)
    out += ellipse(cx, cy + r * 0.34, r * 0.42, r * 0.3, shade_of(S.FUR_LIGHT, 1.4), 0, 0)  # muzzle
    for side in (-1, 1):
        ex, ey = cx + side * r * 0.32, cy - r * 0.1
        if happy:
            out += stroke("M%s,%s Q%s,%s %s,%s" % (num(ex - r * 0.14), num(ey + r * 0.04), num(ex), num(ey - r * 0.14),
                                                    num(ex + r * 0.14), num(ey + r * 0.04)), S.OUTLINE, r * 0.07, 0)
        else:
            out += circle(ex, ey, r * 0.15, S.EYE_WHITE, ow * 0.8, 0)
            out += circle(ex + r * 0.02, ey + r * 0.01, r * 0.09, S.IRIS, 0, 0)
            out += circle(ex + r * 0.05, ey - r * 0.03, r * 0.03, S.HIGHLIGHT, 0, 0)
        out += ellipse(cx + side * r * 0.58, cy + r * 0.18, r * 0.13, r * 0.08, S.CHEEK, 0, 0)
    out += ellipse(cx, cy + r * 0.18, r * 0.12, r * 0.085, S.NOSE, 0, 0)
    if happy:
        mouth = ("M%s,%s Q%s,%s %s,%s Z" % (num(cx - r * 0.22), num(cy + r * 0.34), num(cx), num(cy + r * 0.8),
                                            num(cx + r * 0.22), num(cy + r * 0.34)))
        out += path(mouth, shade_of(S.TONGUE, 0.45), ow * 0.8, 0)
        out += ellipse(cx, cy + r * 0.5, r * 0.1, r * 0.06, S.TONGUE, 0, 0)
    else:
        out += stroke("M%s,%s Q%s,%s %s,%s" % (num(cx - r * 0.2), num(cy + r * 0.36), num(cx), num(cy + r * 0.52),
                                                num(cx + r * 0.2), num(cy + r * 0.36)), S.OUTLINE, r * 0.06, 0)
    return out


def confetti(x0: float, y0: float, x1: float, y1: float, count: int, seed: int) -> str:
    """Bits of coloured paper scattered over a box, the same for the same seed."""
    import random
    rng = random.Random(seed)
    out = ""
    for i in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        colour = S.ACCENTS[i % len(S.ACCENTS)]
        w, h = rng.uniform(8, 13), rng.uniform(4, 7)
        out += tag("rect", x=x - w / 2, y=y - h / 2, width=w, height=h, rx=1.5, fill=colour,
                   stroke=S.OUTLINE, stroke_width=1.5, transform="rotate(%s %s %s)" % (num(rng.uniform(0, 180)), num(x), num(y)))
    return out
