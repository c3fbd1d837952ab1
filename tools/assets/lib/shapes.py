"""Drawing helpers on top of style.py: outlined shapes with one inner shade, chunky words.

A `Pic` collects the SVG of one picture. Every shape it draws gets the pack's look: a flat fill,
one soft shade on its lower side (the same shape in a darker tone, uncovered where the fill is
shifted up), and the warm dark outline on top. Coordinates are SVG pixels, y pointing down.
"""

import math
import os

from style import OUTLINE, OUTLINE_SMALL, WHITE, shade, svg


def num(x):
    """A number as SVG text: at most two decimals, no trailing zeros, so output stays stable."""
    s = "%.2f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class El:
    """One SVG element without paint; paint is added when it is drawn."""

    def __init__(self, tag, **attrs):
        self.tag = tag
        self.attrs = attrs

    def render(self, **extra):
        attrs = dict(self.attrs)
        attrs.update(extra)
        parts = []
        for key, value in attrs.items():
            if value is None:
                continue
            name = key.rstrip("_").replace("_", "-")
            parts.append('%s="%s"' % (name, num(value) if isinstance(value, (int, float)) else value))
        return "<%s %s/>" % (self.tag, " ".join(parts))


def circle(cx, cy, r):
    return El("circle", cx=cx, cy=cy, r=r)


def ellipse(cx, cy, rx, ry):
    return El("ellipse", cx=cx, cy=cy, rx=rx, ry=ry)


def rect(x, y, w, h, r=0):
    return El("rect", x=x, y=y, width=w, height=h, rx=r if r else None)


def path(d, evenodd=False):
    if evenodd:
        return El("path", d=d, fill_rule="evenodd", clip_rule="evenodd")
    return El("path", d=d)


def rrect_d(x, y, w, h, r):
    """Path data of a rounded rectangle (so several can be joined into one path)."""
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s "
            "A%s,%s 0 0 1 %s,%sZ" % tuple(num(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def poly(points):
    return El("polygon", points=" ".join("%s,%s" % (num(x), num(y)) for x, y in points))


def smooth_closed(points):
    """A closed Catmull-Rom curve through the points, as SVG path data."""
    n = len(points)
    d = "M%s,%s" % (num(points[0][0]), num(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % tuple(num(v) for v in (*c1, *c2, *p2))
    return d + "Z"


def blob(cx, cy, rx, ry, radii, turn=0.0):
    """A soft irregular round shape: `radii` are relative radii at equal angles."""
    pts = []
    for i, k in enumerate(radii):
        a = turn + 2 * math.pi * i / len(radii)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return path(smooth_closed(pts))


def star_points(cx, cy, r_out, r_in, n=5, turn=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None, n=5):
    return poly(star_points(cx, cy, r_out, r_in if r_in else r_out * 0.5, n))


def heart(cx, cy, s):
    """A heart about 2*s wide, centred."""
    return path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(num(v) for v in (
        cx, cy + s * 0.9,
        cx - s * 1.3, cy + s * 0.05, cx - s * 0.75, cy - s * 1.05, cx, cy - s * 0.4,
        cx + s * 0.75, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9)))


def rounded_poly(points, r):
    """A polygon whose corners are rounded with radius r (quadratic corners)."""
    n = len(points)
    d = ""
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        l1 = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        l2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        k1 = min(r, l1 / 2) / l1
        k2 = min(r, l2 / 2) / l2
        a = (p1[0] + (p0[0] - p1[0]) * k1, p1[1] + (p0[1] - p1[1]) * k1)
        b = (p1[0] + (p2[0] - p1[0]) * k2, p1[1] + (p2[1] - p1[1]) * k2)
        d += ("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s " % tuple(num(v) for v in (*a, *p1, *b))
    return path(d + "Z")


class Pic:
    """One picture: width × height pixels, drawn front to back by the calls made on it."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self.ids = 0
        self.groups = []

    def uid(self, prefix="c"):
        self.ids += 1
        return "%s%d" % (prefix, self.ids)

    def raw(self, text):
        self.body.append(text)

    def open(self, transform=None, opacity=None):
        """Starts a group (a transform and/or an opacity for what follows until close())."""
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None and opacity < 1:
            attrs += ' opacity="%s"' % num(opacity)
        self.body.append("<g%s>" % attrs)

    def close(self):
        self.body.append("</g>")

    def flat(self, el, fill, opacity=None):
        """A shape in one colour, no outline (shadows, glows, backgrounds)."""
        self.body.append(el.render(fill=fill, opacity=opacity))

    def shape(self, el, fill, line=OUTLINE_SMALL, k=None, tone=0.84, shade_fill=None, dx=None,
              outline=OUTLINE):
        """A shape with its inner shade and outline. k is the shade's width (0: no shade)."""
        k = line * 2 if k is None else k
        if k > 0:
            cid = self.uid()
            self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, el.render()))
            dx = -k * 0.45 if dx is None else dx
            self.body.append(el.render(fill=shade_fill or shade(fill, tone)))
            self.body.append('<g clip-path="url(#%s)"><g transform="translate(%s,%s)">%s</g></g>'
                             % (cid, num(dx), num(-k), el.render(fill=fill)))
        else:
            self.body.append(el.render(fill=fill))
        if line > 0:
            self.body.append(el.render(fill="none", stroke=outline, stroke_width=line,
                                       stroke_linejoin="round", stroke_linecap="round"))

    def cluster(self, circles, fill, line=OUTLINE_SMALL, k=None, tone=0.84, shade_fill=None,
                outline=OUTLINE):
        """Overlapping circles (x, y, r) as one puffy shape: clouds, bushes, crowns, foam."""
        k = line * 2 if k is None else k
        els = [circle(x, y, r) for x, y, r in circles]
        if line > 0:
            for el in els:
                self.body.append(el.render(fill=outline, stroke=outline, stroke_width=2 * line))
        cid = self.uid()
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, "".join(e.render() for e in els)))
        under = shade_fill or shade(fill, tone)
        self.body.append("".join(e.render(fill=under if k > 0 else fill) for e in els))
        if k > 0:
            self.body.append('<g clip-path="url(#%s)"><g transform="translate(%s,%s)">%s</g></g>'
                             % (cid, num(-k * 0.45), num(-k), "".join(e.render(fill=fill) for e in els)))

    def stroke(self, d, colour, width, line=OUTLINE_SMALL, k=None, cap="round", tone=0.84):
        """A thick stroked line (a handle, a letter) with outline and a shade along its lower edge."""
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
                         'stroke-linejoin="round"/>' % (d, OUTLINE, num(width + 2 * line), cap))
        k = width * 0.22 if k is None else k
        line_el = '<path d="%s" fill="none" stroke="%%s" stroke-width="%s" stroke-linecap="%s" ' \
                  'stroke-linejoin="round"%%s/>' % (d, num(width), cap)
        if k > 0:
            mid = self.uid("m")
            self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                             '<g transform="translate(0,%s)">%s</g></mask>'
                             % (mid, self.width, self.height, num(-k), line_el % (WHITE, "")))
            self.body.append(line_el % (shade(colour, tone), ""))
            self.body.append(line_el % (colour, ' mask="url(#%s)"' % mid))
        else:
            self.body.append(line_el % (colour, ""))

    def line(self, d, colour, width, cap="round"):
        """A plain stroke without outline (seams, stripes, highlights)."""
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
                         'stroke-linejoin="round"/>' % (d, colour, num(width), cap))

    def word(self, text, cx, cy, height, colours, line=OUTLINE_SMALL, weight=0.2, gap=0.22,
             ref=None):
        """Chunky rounded capitals centred at (cx, cy); colours cycle over the letters.

        With `ref`, the word is placed where it would start if `ref` were written instead, so
        frames of a growing word ("LOADING", "LOADING.", ...) keep their letters in place."""
        strokes, _ = _layout(text, gap)
        _, width = _layout(ref or text, gap)
        s = height / 100.0
        w = weight * 100
        ox = cx - width * s / 2
        oy = cy - height / 2
        for i, (d, dots) in enumerate(strokes):
            colour = colours[i % len(colours)]
            self.open("translate(%s,%s) scale(%s)" % (num(ox), num(oy), num(s)))
            if d:
                self.stroke(d, colour, w, line=line / s)
            for x, y in dots:
                self.shape(circle(x, y, w * 0.62), colour, line=line / s, k=w * 0.25)
            self.close()

    def svg(self):
        defs = "<defs>%s</defs>\n" % "".join(self.defs) if self.defs else ""
        return svg(self.width, self.height, defs + "\n".join(self.body))


# Centre lines of the capitals used by the word pictures, in a box 100 units high (y down).
# Each entry: (advance width, path data, dots as (x, y) centres).
_GLYPHS = {
    "?": (50, "M2,22 C2,8 14,0 26,0 C40,0 50,10 50,24 C50,40 26,44 26,62 L26,66", ((26, 92),)),
    "A": (66, "M0,100 L33,0 L66,100 M14,64 L52,64", ()),
    "D": (64, "M0,0 L0,100 L20,100 C50,100 64,80 64,50 C64,20 50,0 20,0 Z", ()),
    "E": (54, "M54,0 L0,0 L0,100 L54,100 M0,50 L42,50", ()),
    "G": (68, "M60,16 C53,6 44,0 34,0 C14,0 0,22 0,50 C0,78 14,100 34,100 C54,100 68,86 68,62 "
              "L68,56 L40,56", ()),
    "I": (0, "M0,0 L0,100", ()),
    "L": (50, "M0,0 L0,100 L50,100", ()),
    "N": (62, "M0,100 L0,0 L62,100 L62,0", ()),
    "O": (70, "M35,0 C15,0 0,22 0,50 C0,78 15,100 35,100 C55,100 70,78 70,50 C70,22 55,0 35,0 Z", ()),
    "P": (56, "M0,100 L0,0 L28,0 C46,0 56,12 56,28 C56,44 46,56 28,56 L0,56", ()),
    "S": (60, "M58,16 C52,5 42,0 30,0 C13,0 2,10 2,26 C2,42 16,46 30,50 C46,54 60,60 60,76 "
              "C60,92 47,100 30,100 C18,100 6,95 0,84", ()),
    "U": (64, "M0,0 L0,64 C0,86 14,100 32,100 C50,100 64,86 64,64 L64,0", ()),
    "Y": (64, "M0,0 L32,50 L64,0 M32,50 L32,100", ()),
    ".": (0, "", ((0, 92),)),
    " ": (18, "", ()),
}


def _layout(text, gap):
    """Places the glyphs of `text` one after another; returns [(path, dots)] and the width."""
    out = []
    x = 0.0
    g = gap * 100
    for ch in text:
        adv, d, dots = _GLYPHS[ch]
        if d:
            d = _shift_path(d, x)
        out.append((d, [(dx + x, dy) for dx, dy in dots]))
        x += adv + g
    return out, x - g


def _shift_path(d, dx):
    """Moves absolute path data (M, L, C, Z with x,y pairs) right by dx."""
    out = []
    for token in d.replace("Z", " Z ").split():
        if token[0].isalpha() and len(token) > 1:
            cmd, rest = token[0], token[1:]
        elif token[0].isalpha():
            out.append(token)
            continue
        else:
            cmd, rest = "", token
        x, y = rest.split(",")
        out.append("%s%s,%s" % (cmd, num(float(x) + dx), y))
    return " ".join(out)


def write_all(outdir, pictures):
    """Writes {name: Pic} as name.svg files into outdir, in name order."""
    for name in sorted(pictures):
        with open(os.path.join(outdir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(pictures[name].svg())
