"""Everyday things drawn the pack's way, used by more than one picture group.

Each function draws one thing centred at (cx, cy), designed in a box of about 80 × 80 units and
scaled by s, turned by rot degrees (clockwise). `line` is the outline width on disk in pixels,
whatever the scale, so a small icon and a big item keep the outline rule.
"""

from shapes import circle, ellipse, path, rect, rounded_poly, star
from style import (BLUE, FLOOR, OUTLINE, OUTLINE_SMALL, RED, WATER, WATER_LIGHT, WHITE,
                   WOOD, YELLOW, shade)


class at:
    """with at(pic, cx, cy, s, rot) as L: draws in the thing's own units; L is the outline width."""

    def __init__(self, pic, cx, cy, s=1.0, rot=0.0, line=OUTLINE_SMALL):
        self.pic, self.args, self.line = pic, (cx, cy, rot, s), line / s

    def __enter__(self):
        cx, cy, rot, s = self.args
        self.pic.open("translate(%g %g) rotate(%g) scale(%g)" % (cx, cy, rot, s))
        return self.line

    def __exit__(self, *exc):
        self.pic.close()


def bone(pic, cx, cy, s=1.0, rot=0.0, colour="#FFF6E6", line=OUTLINE_SMALL):
    """A dog bone lying left to right, 80 units long."""
    with at(pic, cx, cy, s, rot, line) as L:
        d = ("M-26,-9 H26 C28,-22 44,-22 44,-11 C52,-11 52,11 44,11 C44,22 28,22 26,9 H-26 "
             "C-28,22 -44,22 -44,11 C-52,11 -52,-11 -44,-11 C-44,-22 -28,-22 -26,-9 Z")
        pic.shape(path(d), colour, line=L, k=5, shade_fill=shade("#F6DDB0", 0.97))


def paw(pic, cx, cy, s=1.0, colour=FLOOR, line=0):
    """A paw print: a pad and four toes, about 40 units wide."""
    with at(pic, cx, cy, s, 0, line) as L:
        pic.shape(ellipse(0, 6, 13, 11), colour, line=L, k=0)
        for x, y, r in ((-15, -8, 5.5), (-6, -16, 6), (6, -16, 6), (15, -8, 5.5)):
            pic.shape(circle(x, y, r), colour, line=L, k=0)


def shirt(pic, cx, cy, s=1.0, rot=0.0, colour=RED, line=OUTLINE_SMALL, stripe=None):
    """A short-sleeved T-shirt, front view."""
    with at(pic, cx, cy, s, rot, line) as L:
        pts = [(-14, -34), (-38, -24), (-46, -4), (-30, 2), (-26, -6), (-26, 34), (26, 34), (26, -6),
               (30, 2), (46, -4), (38, -24), (14, -34), (8, -28), (-8, -28)]
        pic.shape(rounded_poly(pts, 4), colour, line=L, k=7)
        if stripe:
            pic.line("M-26,10 H26", stripe, 8, cap="butt")
        pic.line("M-12,-33 C-6,-22 6,-22 12,-33", shade(colour, 0.75), L)


def broom(pic, cx, cy, s=1.0, rot=25.0, line=OUTLINE_SMALL):
    with at(pic, cx, cy, s, rot, line) as L:
        pic.shape(rect(-5, -44, 10, 50, 5), WOOD, line=L, k=3)
        pic.shape(rounded_poly([(-18, 8), (18, 8), (28, 42), (-28, 42)], 5), YELLOW, line=L, k=6)
        for x in (-10, 0, 10):
            pic.line("M%g,14 L%g,40" % (x, x * 1.5), shade(YELLOW, 0.7), 3)
        pic.shape(rect(-19, 0, 38, 12, 5), RED, line=L, k=4)


def bowl(pic, cx, cy, s=1.0, colour=RED, line=OUTLINE_SMALL):
    """A dog bowl seen from the side, its rim at y = -6."""
    with at(pic, cx, cy, s, 0, line) as L:
        pic.shape(path("M-40,-6 H40 L32,22 C30,28 26,30 20,30 H-20 C-26,30 -30,28 -32,22 Z"),
                  colour, line=L, k=7)
        pic.shape(rect(-44, -12, 88, 12, 6), shade(colour, 1.25), line=L, k=3)


def tub(pic, cx, cy, s=1.0, line=OUTLINE_SMALL):
    """A bathtub full of bubbles."""
    with at(pic, cx, cy, s, 0, line) as L:
        for x, y, r in ((-22, -12, 12), (-4, -18, 14), (16, -14, 12), (30, -6, 8), (-34, -4, 8)):
            pic.shape(circle(x, y, r), WATER_LIGHT, line=L, k=3)
        for x in (-26, 26):
            pic.shape(rect(x - 6, 22, 12, 14, 5), BLUE, line=L, k=0)
        pic.shape(path("M-42,-6 H42 V4 C42,22 28,30 10,30 H-10 C-28,30 -42,22 -42,4 Z"), WHITE,
                  line=L, k=6, shade_fill=WATER_LIGHT)
        pic.shape(rect(-46, -10, 92, 10, 5), WATER, line=L, k=3)


def camera(pic, cx, cy, s=1.0, colour=BLUE, line=OUTLINE_SMALL):
    with at(pic, cx, cy, s, 0, line) as L:
        pic.shape(rect(-20, -30, 24, 12, 4), shade(colour, 0.8), line=L, k=0)
        pic.shape(rect(-40, -22, 80, 52, 12), colour, line=L, k=7)
        pic.shape(circle(0, 5, 19), WHITE, line=L, k=0)
        pic.shape(circle(0, 5, 12), OUTLINE, line=0, k=0)
        pic.shape(circle(-4, 1, 4), WHITE, line=0, k=0)
        pic.shape(rect(22, -16, 12, 8, 3), YELLOW, line=L, k=0)


def flag(pic, cx, cy, s=1.0, line=OUTLINE_SMALL):
    """A chequered finish flag on a pole."""
    with at(pic, cx, cy, s, 0, line) as L:
        pic.shape(rect(-30, -40, 8, 82, 4), WOOD, line=L, k=3)
        cell = 14
        d_dark = ""
        for j in range(3):
            for i in range(4):
                if (i + j) % 2 == 0:
                    x, y = -22 + i * cell, -36 + j * cell
                    d_dark += "M%d,%dh%dv%dh%dZ" % (x, y, cell, cell, -cell)
        outline_d = "M-22,-36 H34 V6 H-22 Z"
        pic.shape(path(outline_d), WHITE, line=0, k=0)
        pic.flat(path(d_dark), shade(OUTLINE, 1.15))
        pic.shape(path(outline_d), "none", line=L, k=0)
        pic.shape(circle(-26, -42, 6), YELLOW, line=L, k=0)


def ball(pic, cx, cy, r, colour=RED, star_colour=YELLOW, line=OUTLINE_SMALL):
    """A toy ball of radius r with a big star on it."""
    pic.shape(circle(cx, cy, r), colour, line=line, k=r * 0.22)
    pic.shape(star(cx + r * 0.05, cy + r * 0.02, r * 0.5, r * 0.24), star_colour, line=line * 0.75,
              k=r * 0.08)
    pic.shape(ellipse(cx - r * 0.45, cy - r * 0.5, r * 0.2, r * 0.12), WHITE, line=0, k=0)
