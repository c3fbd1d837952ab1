"""The dressed puppy's wardrobe items, drawn in the front puppy's frame (see front.py): dress,
belt, cap, goggles, ribbon and shoes, each in the eight looks of the shared wardrobe table."""

from style import WHITE, YELLOW, SKY, OUTLINE, OUTLINE_SMALL, OUTLINE_TINY, shade
from draw import cut, blob, ellipse, ellipse_d, line, curve, shaded, smooth, stripes, P
from wardrobe import ITEM_COLOURS, STRIPED, STRIPE_COLOURS


def mirror(points):
    return [(-x, y) for x, y in points]


# Items 1..8 as (number, main colour, stripe colour or None), from the table the buttons use.
ITEMS = [(n, STRIPE_COLOURS[0] if c == STRIPED else c, STRIPE_COLOURS[1] if c == STRIPED else None)
         for n, c in sorted(ITEM_COLOURS.items())]

def _fill(d, colour, stripe, box, extra_inner="", width=OUTLINE_SMALL):
    inner = extra_inner
    if stripe:
        inner = stripes(box[0], box[1], box[2], box[3], stripe, step=22, width=11) + inner
    return shaded(d, colour, inner, OUTLINE, width)


def part_dress(colour, stripe):
    pts = [(-56, 206), (0, 192), (56, 206), (90, 168), (100, 110), (112, 50), (60, 38), (0, 34),
           (-60, 38), (-112, 50), (-100, 110), (-90, 168)]
    box = (-118, 28, 118, 212)
    inner = ellipse(70, 80, 60, 130, shade(colour, 0.85), None, opacity=0.8)
    if not stripe:
        inner += "".join(ellipse(x, y, 8, 8, WHITE, None, opacity=0.9)
                         for x, y in ((-50, 150), (10, 120), (60, 160), (-30, 80), (40, 70)))
    collar = curve([(-54, 200), (0, 184), (54, 200)], WHITE, 8)
    return cut(*box, _fill(smooth(pts), colour, stripe, box, inner) + collar, margin=3)


def part_belt(colour, stripe):
    d = ("M " + P(-104, 106) + " Q " + P(0, 96) + " " + P(104, 106) + " L " + P(104, 132)
         + " Q " + P(0, 122) + " " + P(-104, 132) + " Z")
    box = (-108, 92, 108, 136)
    buckle = ('<rect x="-18" y="-130" width="36" height="28" rx="6" fill="%s" stroke="%s" '
              'stroke-width="4"/>' % (shade(colour, 0.65) if not stripe else YELLOW, OUTLINE)
              + '<rect x="-8" y="-122" width="16" height="12" rx="3" fill="%s"/>' % colour)
    return cut(*box, _fill(d, colour, stripe, box) + buckle, margin=4)


def part_cap(colour, stripe):
    dome = ("M " + P(-100, 414) + " C " + P(-96, 492) + " " + P(96, 492) + " " + P(100, 414) + " Z")
    box = (-124, 396, 124, 486)
    inner = ellipse(40, 450, 50, 40, shade(colour, 0.85), None)
    shapes = _fill(dome, colour, stripe, box, inner)
    shapes += ellipse(0, 414, 116, 18, shade(colour, 0.8), OUTLINE, OUTLINE_SMALL)
    shapes += ellipse(0, 476, 12, 9, WHITE if stripe is None else colour, OUTLINE, OUTLINE_TINY)
    return cut(*box, shapes, margin=3)


def part_goggles(colour, stripe):
    strap = "".join('<rect x="%d" y="-318" width="58" height="16" rx="8" fill="%s" stroke="%s" '
                    'stroke-width="3"/>' % (x, shade(colour, 0.8), OUTLINE) for x in (-150, 92))
    shapes = strap
    for sx in (-1, 1):
        cx, cy = sx * 52, 306
        shapes += ellipse(cx, cy, 49, 49, "none", OUTLINE, 3)
        shapes += ellipse(cx, cy, 42, 42, "none", colour, 14)
        if stripe:
            shapes += ellipse(cx, cy, 42, 42, "none", stripe, 14).replace(
                "/>", ' stroke-dasharray="11 11"/>')
        shapes += ellipse(cx, cy, 35, 35, shade(SKY, 1.5), OUTLINE, 3, opacity=0.45)
        shapes += curve([(cx - 20, cy + 14), (cx - 6, cy + 24)], WHITE, 5)
    shapes += curve([(-12, 314), (0, 320), (12, 314)], colour, 10)
    return cut(-154, 252, 154, 360, shapes, margin=3)


def part_ribbon(colour, stripe):
    loop_l = [(-6, 192), (-38, 218), (-60, 210), (-60, 176), (-38, 168)]
    box = (-66, 150, 66, 226)
    shapes = ""
    for pts in (loop_l, mirror(loop_l)):
        shapes += _fill(smooth(pts), colour, stripe, box,
                        ellipse(0, 180, 70, 10, shade(colour, 0.8), None))
    for sx in (-1, 1):
        tail = [(sx * 6, 186), (sx * 26, 152), (sx * 14, 156), (sx * 2, 180)]
        shapes += blob(tail, shade(colour, 0.85), OUTLINE, OUTLINE_TINY)
    shapes += ellipse(0, 192, 14, 15, shade(colour, 0.9) if not stripe else stripe, OUTLINE,
                      OUTLINE_SMALL)
    return cut(*box, shapes, margin=3)


def part_shoes(colour, stripe):
    shapes = ""
    box = (-146, -6, 146, 32)
    for sx in (-1, 1):
        hind = ellipse_d(sx * 106, 12, 35, 16)
        shapes += _fill(hind, colour, stripe, box,
                        '<rect x="%d" y="-4" width="90" height="10" fill="%s"/>' % (sx * 106 - 45, WHITE))
    for sx in (-1, 1):
        front = smooth([(sx * 66, 24), (sx * 38, 30), (sx * 10, 24), (sx * 8, 8), (sx * 14, -2),
                        (sx * 62, -2), (sx * 70, 8)])
        shapes += _fill(front, colour, stripe, box,
                        '<rect x="%d" y="-6" width="70" height="11" fill="%s"/>' % (sx * 38 - 35, WHITE))
        shapes += line([(sx * 30, 20), (sx * 46, 20)], WHITE, 4)
        shapes += line([(sx * 30, 13), (sx * 46, 13)], WHITE, 4)
    return cut(*box, shapes, margin=3)


WARDROBE_PARTS = {  # wardrobe -> (drawing, bone it rides on)
    "dress": (part_dress, "body"),
    "belt": (part_belt, "body"),
    "cap": (part_cap, "head"),
    "goggles": (part_goggles, "head"),
    "ribbon": (part_ribbon, "body"),
    "shoes": (part_shoes, "hop"),
}
