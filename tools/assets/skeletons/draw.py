"""Drawing helpers for the skeleton parts.

A character is drawn in one frame of design units, y up, origin at its feet, and then cut into
parts by boxes: `cut(x0, y0, x1, y1, shapes)` makes a Part whose picture is what `shapes` draws
inside that box. Shapes are SVG fragments in the frame's own coordinates with y flipped
(SVG y = -y), which the helpers below take care of."""

from style import OUTLINE, OUTLINE_LARGE, OUTLINE_SMALL
from skel import Part, num

_ids = [0]


def uid(prefix):
    """A fresh id for clip paths; every part lands on one page document, so ids must differ."""
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def reset_ids():
    _ids[0] = 0


def cut(x0, y0, x1, y1, shapes, margin=0):
    """The part of the frame inside the box (x0..x1, y0..y1), with `margin` added on each side."""
    x0, y0, x1, y1 = x0 - margin, y0 - margin, x1 + margin, y1 + margin
    body = '<g transform="translate(%s %s)">%s</g>' % (num(-x0), num(y1), shapes)
    p = Part(x1 - x0, y1 - y0, body)
    p.centre = ((x0 + x1) / 2.0, (y0 + y1) / 2.0)
    return p


def P(x, y):
    return "%s %s" % (num(x), num(-y))


def style_attr(fill, stroke=OUTLINE, width=OUTLINE_LARGE, opacity=None):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, num(width))
    else:
        s += ' stroke="none"'
    if opacity is not None:
        s += ' opacity="%s"' % num(opacity)
    return s


def smooth(points, closed=True):
    """Path data of a smooth curve through the points (y up), Catmull-Rom turned into Beziers."""
    n = len(points)
    pts = list(points)
    d = "M " + P(*pts[0])
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += " C " + P(*c1) + " " + P(*c2) + " " + P(*p2)
    if closed:
        d += " Z"
    return d


def path(d, fill, stroke=OUTLINE, width=OUTLINE_LARGE, opacity=None, extra=""):
    return '<path d="%s" %s%s/>' % (d, style_attr(fill, stroke, width, opacity), extra)


def blob(points, fill, stroke=OUTLINE, width=OUTLINE_LARGE, opacity=None):
    return path(smooth(points), fill, stroke, width, opacity)


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, width=OUTLINE_LARGE, opacity=None, rot=0):
    t = ' transform="rotate(%s %s %s)"' % (num(-rot), num(cx), num(-cy)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (
        num(cx), num(-cy), num(rx), num(ry), style_attr(fill, stroke, width, opacity), t)


def line(points, stroke=OUTLINE, width=OUTLINE_SMALL, closed=False):
    d = "M " + " L ".join(P(x, y) for x, y in points) + (" Z" if closed else "")
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" ' \
           'stroke-linejoin="round"/>' % (d, stroke, num(width))


def curve(d_points, stroke=OUTLINE, width=OUTLINE_SMALL):
    """An open smooth stroke through the points."""
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        smooth(d_points, closed=False), stroke, num(width))


def shaded(shape_d, fill, shade_shapes, stroke=OUTLINE, width=OUTLINE_LARGE):
    """A filled shape, with its inner shade (or any decoration) clipped to it, then its outline."""
    cid = uid("c")
    return ('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, shape_d)
            + path(shape_d, fill, None)
            + '<g clip-path="url(#%s)">%s</g>' % (cid, shade_shapes)
            + path(shape_d, "none", stroke, width))


def ellipse_d(cx, cy, rx, ry):
    """Path data of an ellipse (y up)."""
    return ("M %s A %s %s 0 1 0 %s A %s %s 0 1 0 %s Z"
            % (P(cx - rx, cy), num(rx), num(ry), P(cx + rx, cy), num(rx), num(ry), P(cx - rx, cy)))


def stripes(x0, y0, x1, y1, colour, step=18, width=9, angle=30):
    """Diagonal stripes filling a box, for clipping into a shape."""
    out = []
    span = (x1 - x0) + (y1 - y0)
    x = x0 - (y1 - y0)
    while x < x1 + span:
        out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" transform="rotate(%s %s %s)"/>'
                   % (num(x), num(-y1 - span), num(width), num((y1 - y0) + 2 * span), colour,
                      num(angle), num(x), num(-y0)))
        x += step
    return "".join(out)
